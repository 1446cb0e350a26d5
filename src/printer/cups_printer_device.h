// The device on a CUPS queue: its media as forms, its jobs spooled as they are drawn.
#pragma once

#include "printer/forms.h"
#include "printer/job_options.h"
#include "printer/printer_device.h"

namespace quillet {

class CupsPrinterDevice : public PrinterDevice {
public:
    CupsPrinterDevice(const PRQINFO3& queue, std::shared_ptr<PasswordPrompt> prompt);

    std::vector<HCINFO> hardcopyCaps() override { return forms_; }
    Expected<std::unique_ptr<PrintDevice>> openJobDevice(const HCINFO& form,
                                                         std::shared_ptr<FontLibrary> fonts,
                                                         const std::string& documentName,
                                                         const std::string& sourcePath) override;
    std::string unavailableReason() const override { return unavailable_; }
    std::string stateText() const override { return state_; }
    bool printsMonochrome() const override { return monochrome_; }
    bool passJobAttributes(
        const std::vector<std::pair<std::string, std::string>>& attributes) override {
        passed_ = attributes;
        return true;
    }

    // The options a job on this queue carries: the stored ones the queue supports.
    const JobOptions& jobOptions() const { return options_; }

private:
    void readCapabilities();
    std::string mediaKeywordOf(const HCINFO& form) const;

    std::string queueName_;
    std::string members_;  // of a class: the printers its capabilities may come from
    std::shared_ptr<PasswordPrompt> prompt_;
    JobOptions options_;
    std::vector<std::pair<std::string, std::string>> passed_;  // after options_, as given
    std::vector<MediaSize> media_;
    std::vector<HCINFO> forms_;
    std::string unavailable_;
    std::string state_;
    bool monochrome_ = false;
};

}  // namespace quillet
