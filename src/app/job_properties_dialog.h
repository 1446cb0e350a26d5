// The job properties of a queue: a title naming the printer, then one row per option with
// its readable label and its choices (a list of choices, a number in its range, or free
// text; a folder with a Browse button), applied to the model only on OK.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "printer/job_properties.h"

class QLabel;
class QPushButton;

namespace quillet {

class JobPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // Opens a folder dialog starting at the one given and returns; chosen gets the folder,
    // or an empty text when cancelled.
    using FolderChooser = std::function<void(QWidget* owner, const QString& start,
                                             std::function<void(const QString&)> chosen)>;

    JobPropertiesDialog(JobOptionModel& model, QWidget* owner, FolderChooser chooseFolder = {});

    // The control of the option at index i of the model.
    QWidget* optionControl(std::size_t i) const { return controls_.at(i); }
    // The Browse button of the option at index i; null when it has none.
    QPushButton* browseButton(std::size_t i) const;
    QLabel* titleLabel() const { return title_; }
    // Checks every value and, when all may be chosen, writes them into the model and ends
    // the dialog; otherwise says which one is refused and stays open.
    void apply();

private:
    QWidget* rowFor(std::size_t i, QWidget*& control);
    std::string valueOf(std::size_t i) const;

    JobOptionModel& model_;
    FolderChooser chooseFolder_;
    QLabel* title_ = nullptr;
    std::vector<QWidget*> controls_;
    std::vector<QPushButton*> browseButtons_;
};

}  // namespace quillet
