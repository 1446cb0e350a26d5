// What the program's command line asks for: a file to show in the File field, so a file
// manager's "Open with" starts the dialog on that file.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace quillet {

// arguments as QCoreApplication::arguments() gives them (program name first, Qt's own
// options already taken out). The first argument that is not an option names the file;
// after "--" every argument is a file name, even one that starts with '-'.
std::optional<QString> fileToOpen(const QStringList& arguments);
// Every file the arguments name, in order: several are printed as one document.
QStringList filesToOpen(const QStringList& arguments);

// What --help (-h) or --version, before any "--", prints instead of opening the dialog:
// read from the raw arguments (program name first) before Qt starts, so it needs no display.
std::optional<std::string> startupText(int argc, const char* const* argv);

}  // namespace quillet
