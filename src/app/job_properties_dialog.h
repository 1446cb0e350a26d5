// The job properties of a queue: one control per option with its choices (a list of
// choices, a number in its range, or free text), applied to the model only on OK.
#pragma once

#include <QDialog>
#include <vector>

#include "printer/job_properties.h"

namespace quillet {

class JobPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    JobPropertiesDialog(JobOptionModel& model, QWidget* owner);

    // The control of the option at index i of the model.
    QWidget* optionControl(std::size_t i) const { return controls_.at(i); }
    // Checks every value and, when all may be chosen, writes them into the model and ends
    // the dialog; otherwise says which one is refused and stays open.
    void apply();

private:
    std::string valueOf(std::size_t i) const;

    JobOptionModel& model_;
    std::vector<QWidget*> controls_;
};

}  // namespace quillet
