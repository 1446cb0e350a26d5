/*
 * Picks the device class for a queue from the queue record alone, and finds a device's current
 * form by scanning the forms it reports.
 */
#include "printer/printer_device.h"

#include "printer/cups_printer_device.h"
#include "printer/pdf_printer_device.h"
#include "printer/queue_list.h"

namespace quillet {

std::unique_ptr<PrinterDevice> PrinterDevice::openPrinterDevice(
    const PRQINFO3& queue, std::shared_ptr<PasswordPrompt> prompt) {
    if (isPdfQueue(queue)) {
        return std::make_unique<PdfPrinterDevice>(queue);
    }
    // The prompt reaches only this branch; for the PDF queue it is dropped unused.
    return std::make_unique<CupsPrinterDevice>(queue, std::move(prompt));
}

void queryCurrentForm(PrinterDevice& device, HCINFO& currentForm) {
    for (const HCINFO& form : device.hardcopyCaps()) {
        if (form.flAttributes & HCAPS_CURRENT) {
            currentForm = form;
        }
    }
}

}  // namespace quillet
