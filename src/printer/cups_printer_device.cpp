/*
 * Reads a CUPS queue's capabilities once, at construction, and from them keeps the usable options,
 * the forms and the state that later calls return. If the queue cannot be read, the object still
 * exists but holds the reason in unavailable_, and openJobDevice fails with it. media_ and forms_
 * run in parallel, which is how a form chosen by the caller is turned back into the media keyword
 * its job is sent with.
 */
#include "printer/cups_printer_device.h"

#include <cstring>

#include "base/translation.h"
#include "cups/cups_job_sink.h"
#include "printer/cups_media.h"
#include "printer/job_device.h"
#include "printer/orientation.h"

namespace quillet {

CupsPrinterDevice::CupsPrinterDevice(const PRQINFO3& queue, std::shared_ptr<PasswordPrompt> prompt)
    : queueName_(queue.name),
      members_(queue.printers),
      prompt_(std::move(prompt)),
      options_(jobOptionsOf(queue)) {
    // Runs in the body because it needs the name, members, prompt and stored options already
    // initialised.
    readCapabilities();
}

void CupsPrinterDevice::readCapabilities() {
    if (queueName_.empty()) {
        unavailable_ = _("no printer queue is chosen");

        options_.clear();
        return;
    }
    // Has to stay alive across the read, which may need the prompt.
    PasswordScope scope(prompt_.get());
    const Expected<QueueCapabilities> found = QueueCapabilities::read(queueName_, members_);
    if (!found) {
        unavailable_ = found.error();
        options_.clear();
        return;
    }
    const QueueCapabilities& queue = *found;
    // From here on the order matters: orientation is read before it is erased, and the options are
    // filtered before colour mode and medium are looked up. A stored value the queue does not
    // support thus gives way to the queue's default.
    state_ = queue.readiness();
    // Orientation is ours: the job draws on the turned form and sends no option for it.
    const bool landscape = landscapeRequested(options_);
    options_.erase(kOrientationOption);
    options_ = supportedOptions(queue, options_);
    const auto mode = options_.find("print-color-mode");
    monochrome_ = (mode != options_.end() ? mode->second
                                          : queue.defaultValue("print-color-mode")) == "monochrome";
    media_ = orientedMedia(readMediaList(queue), landscape);
    const auto selected = options_.find("media");
    forms_ = formsFromMedia(media_, selected == options_.end() ? "" : selected->second,
                            queue.defaultMediaKeyword());
}

std::string CupsPrinterDevice::mediaKeywordOf(const HCINFO& form) const {
    for (std::size_t i = 0; i < media_.size(); ++i) {
        const HCINFO& known = forms_[i];
        // The name field has a fixed size, so the comparison is bounded by it. The dimensions must
        // match too, which keeps forms with equal names but different sizes apart.
        if (std::strncmp(known.szFormname, form.szFormname, sizeof form.szFormname) == 0 &&
            known.cx == form.cx && known.cy == form.cy) {
            return media_[i].keyword;
        }
    }
    return {};
}

Expected<std::unique_ptr<PrintDevice>> CupsPrinterDevice::openJobDevice(
    const HCINFO& form, std::shared_ptr<FontLibrary> fonts, const std::string& documentName,
    const std::string& sourcePath) {
    if (!unavailable_.empty())
        return Failure{unavailable_};
    // A copy, so the medium chosen for this job does not change the device's stored options.
    JobOptions options = options_;
    // The job prints on the form the page was laid out for, also when it is not the
    // queue's current one.
    if (const std::string keyword = mediaKeywordOf(form); !keyword.empty()) {
        options["media"] = keyword;
    }
    CupsJobRequest request{queueName_, documentName, {options.begin(), options.end()}};
    request.options.insert(request.options.end(), passed_.begin(), passed_.end());
    auto prompt = prompt_;
    // The queue shows the document name; the PDF itself is titled after the file.
    return makeJobDevice(form, std::move(fonts), documentTitleFor(sourcePath),
                         [request = std::move(request), prompt] {
                             // The request and the prompt are captured by value, so the sink can
                             // be opened later without referring to this object.
                             return std::make_unique<CupsJobSink>(request, prompt);
                         });
}

}  // namespace quillet
