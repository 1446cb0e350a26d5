// The dialog in the user's language: Qt's own texts (buttons of its standard dialogs), the
// dialog's (quillet_<language>.qm) and the engine's message catalogue.
#pragma once

#include <QTranslator>

namespace quillet {

class DialogTranslations {
public:
    // Installs into the running application whatever the user's languages have; with none
    // (the C or an English locale) every text stays as written.
    DialogTranslations();
    ~DialogTranslations();
    DialogTranslations(const DialogTranslations&) = delete;
    DialogTranslations& operator=(const DialogTranslations&) = delete;

private:
    QTranslator qt_;
    QTranslator own_;
};

}  // namespace quillet
