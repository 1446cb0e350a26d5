// The device on a queue, from which the dialog reads the forms and each job opens its own
// drawing device.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cups/cups_password.h"
#include "device/print_device.h"
#include "records/records.h"

namespace quillet {

class FontLibrary;

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // Never null. A queue that cannot be reached gives a device without forms whose jobs
    // fail to open, with the reason. The prompt answers the server's password requests.
    static std::unique_ptr<PrinterDevice> openPrinterDevice(
        const PRQINFO3& queue, std::shared_ptr<PasswordPrompt> prompt = nullptr);

    // The queue's forms; the current one flagged HCAPS_CURRENT.
    virtual std::vector<HCINFO> hardcopyCaps() = 0;

    // A device for one job on this queue, printing on form; fails when the job cannot be
    // opened. sourcePath is the printed file (the PDF destination names its output after it).
    virtual Expected<std::unique_ptr<PrintDevice>> openJobDevice(const HCINFO& form,
                                                                 std::shared_ptr<FontLibrary> fonts,
                                                                 const std::string& documentName,
                                                                 const std::string& sourcePath) = 0;

    // Why this device cannot print; empty when it can.
    virtual std::string unavailableReason() const = 0;
    // "paused" or "rejecting jobs" when the queue is there but will not print now; empty
    // when it is ready or the device cannot tell.
    virtual std::string stateText() const { return {}; }
    // True when the queue's jobs print in black only: print-color-mode=monochrome, chosen
    // or, when none is chosen, the queue's default (which is not stored with the options).
    virtual bool printsMonochrome() const { return false; }
    // Job attributes sent with every job as given (the command line's --option for names the
    // program does not know, as lp -o sends them); the server decides. Only a queue of the
    // print server sends them: false when this device cannot.
    virtual bool passJobAttributes(const std::vector<std::pair<std::string, std::string>>&) {
        return false;
    }
};

// Fills currentForm with the last form flagged current; unchanged when none is.
void queryCurrentForm(PrinterDevice& device, HCINFO& currentForm);

// A PDF job device writing exactly outputPath (the command line's explicit output), which
// replaces an existing file only when overwrite is set; title is what the PDF calls itself.
Expected<std::unique_ptr<PrintDevice>> openPdfFileDevice(const HCINFO& form,
                                                         std::shared_ptr<FontLibrary> fonts,
                                                         const std::string& outputPath,
                                                         bool overwrite, const std::string& title);

}  // namespace quillet
