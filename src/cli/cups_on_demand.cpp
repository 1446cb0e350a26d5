// quillet-print reaches libcups only when a job or a question goes to a print server: the
// library and the two dozen libraries it brings cost a small PDF job about as much start-up
// time as all its other work. Every CUPS function the program calls is defined here and
// passed on to the library, opened on the first call. A function missing from this list is
// linked from libcups directly, which loads it at start-up again (the command-line tests
// check that a PDF job does not).
#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// libcups's soname has not changed since 2.0.
constexpr const char* kLibrary = "libcups.so.2";

// Without the library no print server can be reached: say so, as the loader would.
[[noreturn]] void cannotLoad() {
    // dlerror() describes the latest failed dl call and then clears itself, so this must run
    // straight after the failing dlopen or dlsym, with no other dl call in between. It serves both
    // cases: a library that does not open and a library that lacks the wanted function.
    std::fprintf(stderr, "quillet-print: %s\n", dlerror());
    // A forwarder has the return type of the CUPS function it stands for, and no value of that
    // type could tell its caller that the library is missing. The process therefore ends here,
    // with the same status as kExitJobFailed, and no forwarder needs an error path. std::exit does
    // not unwind the stack, so destructors of the callers' local objects do not run.
    std::exit(1);
}

// Returns the one handle that all forwarders share. It is never closed: each forwarder keeps a
// pointer into the library for the rest of the run, and a dlclose could leave those pointers
// dangling.
void* library() {
    // A function-local static is initialised on the first call only, and other threads arriving
    // meanwhile wait for it, so the library is opened once without a lock of its own.
    static void* const handle = [] {
        // RTLD_NOW binds the library's undefined functions at once, so a broken installation is
        // reported here and not in the middle of a later print server call. RTLD_LOCAL keeps its
        // symbols, and those of the libraries it brings, from resolving references in libraries
        // loaded afterwards.
        void* opened = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (opened == nullptr)
            cannotLoad();
        return opened;
    }();
    return handle;
}

// Function is a function type, such as decltype(cupsUser), so Function* is the matching function
// pointer. The name must be spelled as the library exports it; the macro below makes both from one
// token, so type and name cannot drift apart.
template <typename Function>
Function* resolve(const char* name) {
    // The search starts from the library's own handle because this program defines functions with
    // the same names. A search of the global scope could find the forwarder itself, which would
    // then call itself without end.
    void* symbol = dlsym(library(), name);
    if (symbol == nullptr)
        cannotLoad();
    // POSIX lets dlsym's object pointer be converted to a function pointer. Nothing at run time
    // checks the signature: it holds only as far as the header used for the build agrees with the
    // library that was opened.
    return reinterpret_cast<Function*>(symbol);
}

}  // namespace

// The definition must match the header's declaration, so the compiler checks every list.
#define QUILLET_FORWARD(result, name, parameters, arguments)      \
    extern "C" result name parameters {                           \
        static auto* const real = resolve<decltype(name)>(#name); \
        return real arguments;                                    \
    }

// This one becomes a C function whose static real is
// resolve<decltype(cupsAddOption)>("cupsAddOption") and which returns real(name, value,
// num_options, options). The lookup happens on that function's first call; later calls go straight
// through the stored pointer. Parameters and arguments each stand in parentheses so their commas
// stay within one macro argument, and returning a void call is valid in the void functions. Keep
// the arguments in parameter order: name and value are both const char*, so swapping them would
// still compile.
QUILLET_FORWARD(int, cupsAddOption,
                (const char* name, const char* value, int num_options, cups_option_t** options),
                (name, value, num_options, options))
QUILLET_FORWARD(ipp_status_t, cupsCancelDestJob, (http_t * http, cups_dest_t* dest, int job_id),
                (http, dest, job_id))
QUILLET_FORWARD(int, cupsCheckDestSupported,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* option,
                 const char* value),
                (http, dest, info, option, value))
QUILLET_FORWARD(cups_dinfo_t*, cupsCopyDestInfo, (http_t * http, cups_dest_t* dest), (http, dest))
QUILLET_FORWARD(ipp_status_t, cupsCreateDestJob,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, int* job_id,
                 const char* title, int num_options, cups_option_t* options),
                (http, dest, info, job_id, title, num_options, options))
QUILLET_FORWARD(ipp_t*, cupsDoRequest, (http_t * http, ipp_t* request, const char* resource),
                (http, request, resource))
QUILLET_FORWARD(http_encryption_t, cupsEncryption, (), ())
QUILLET_FORWARD(ipp_attribute_t*, cupsFindDestDefault,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* dinfo, const char* option),
                (http, dest, dinfo, option))
QUILLET_FORWARD(ipp_attribute_t*, cupsFindDestSupported,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* dinfo, const char* option),
                (http, dest, dinfo, option))
QUILLET_FORWARD(ipp_status_t, cupsFinishDestDocument,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info), (http, dest, info))
QUILLET_FORWARD(void, cupsFreeDestInfo, (cups_dinfo_t * dinfo), (dinfo))
QUILLET_FORWARD(void, cupsFreeDests, (int num_dests, cups_dest_t* dests), (num_dests, dests))
QUILLET_FORWARD(void, cupsFreeOptions, (int num_options, cups_option_t* options),
                (num_options, options))
QUILLET_FORWARD(int, cupsGetDestMediaByIndex,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* dinfo, int n, unsigned flags,
                 cups_size_t* size),
                (http, dest, dinfo, n, flags, size))
QUILLET_FORWARD(int, cupsGetDestMediaCount,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* dinfo, unsigned flags),
                (http, dest, dinfo, flags))
QUILLET_FORWARD(int, cupsGetDestMediaDefault,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* dinfo, unsigned flags,
                 cups_size_t* size),
                (http, dest, dinfo, flags, size))
QUILLET_FORWARD(int, cupsGetDests2, (http_t * http, cups_dest_t** dests), (http, dests))
QUILLET_FORWARD(cups_dest_t*, cupsGetNamedDest,
                (http_t * http, const char* name, const char* instance), (http, name, instance))
QUILLET_FORWARD(const char*, cupsGetOption,
                (const char* name, int num_options, cups_option_t* options),
                (name, num_options, options))
QUILLET_FORWARD(ipp_status_t, cupsLastError, (), ())
QUILLET_FORWARD(const char*, cupsLastErrorString, (), ())
QUILLET_FORWARD(const char*, cupsLocalizeDestMedia,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, unsigned flags,
                 cups_size_t* size),
                (http, dest, info, flags, size))
QUILLET_FORWARD(const char*, cupsLocalizeDestOption,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* option),
                (http, dest, info, option))
QUILLET_FORWARD(const char*, cupsLocalizeDestValue,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* option,
                 const char* value),
                (http, dest, info, option, value))
QUILLET_FORWARD(const char*, cupsServer, (), ())
QUILLET_FORWARD(void, cupsSetPasswordCB2, (cups_password_cb2_t cb, void* user_data),
                (cb, user_data))
QUILLET_FORWARD(void, cupsSetUser, (const char* user), (user))
QUILLET_FORWARD(http_status_t, cupsStartDestDocument,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, int job_id,
                 const char* docname, const char* format, int num_options, cups_option_t* options,
                 int last_document),
                (http, dest, info, job_id, docname, format, num_options, options, last_document))
QUILLET_FORWARD(const char*, cupsUser, (), ())
QUILLET_FORWARD(http_status_t, cupsWriteRequestData,
                (http_t * http, const char* buffer, size_t length), (http, buffer, length))
QUILLET_FORWARD(void, httpClose, (http_t * http), (http))
QUILLET_FORWARD(http_t*, httpConnect2,
                (const char* host, int port, http_addrlist_t* addrlist, int family,
                 http_encryption_t encryption, int blocking, int msec, int* cancel),
                (host, port, addrlist, family, encryption, blocking, msec, cancel))
QUILLET_FORWARD(int, httpError, (http_t * http), (http))
QUILLET_FORWARD(void, httpSetTimeout,
                (http_t * http, double timeout, http_timeout_cb_t cb, void* user_data),
                (http, timeout, cb, user_data))
QUILLET_FORWARD(ipp_attribute_t*, ippAddString,
                (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name,
                 const char* language, const char* value),
                (ipp, group, value_tag, name, language, value))
QUILLET_FORWARD(ipp_attribute_t*, ippAddStrings,
                (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name,
                 int num_values, const char* language, const char* const* values),
                (ipp, group, value_tag, name, num_values, language, values))
QUILLET_FORWARD(void, ippDelete, (ipp_t * ipp), (ipp))
QUILLET_FORWARD(ipp_attribute_t*, ippFindAttribute,
                (ipp_t * ipp, const char* name, ipp_tag_t value_tag), (ipp, name, value_tag))
QUILLET_FORWARD(ipp_attribute_t*, ippFirstAttribute, (ipp_t * ipp), (ipp))
QUILLET_FORWARD(int, ippGetBoolean, (ipp_attribute_t * attr, int element), (attr, element))
QUILLET_FORWARD(int, ippGetCount, (ipp_attribute_t * attr), (attr))
QUILLET_FORWARD(int, ippGetInteger, (ipp_attribute_t * attr, int element), (attr, element))
QUILLET_FORWARD(const char*, ippGetName, (ipp_attribute_t * attr), (attr))
QUILLET_FORWARD(int, ippGetRange, (ipp_attribute_t * attr, int element, int* upper),
                (attr, element, upper))
QUILLET_FORWARD(const char*, ippGetString,
                (ipp_attribute_t * attr, int element, const char** language),
                (attr, element, language))
QUILLET_FORWARD(ipp_tag_t, ippGetValueTag, (ipp_attribute_t * attr), (attr))
QUILLET_FORWARD(ipp_t*, ippNewRequest, (ipp_op_t op), (op))
QUILLET_FORWARD(ipp_attribute_t*, ippNextAttribute, (ipp_t * ipp), (ipp))
QUILLET_FORWARD(int, ippPort, (), ())
