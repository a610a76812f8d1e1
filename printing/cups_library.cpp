#include "cups_library.h"

#include <dlfcn.h>

namespace {

TCupsLibrary load()
{
    TCupsLibrary cups;
    void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return cups;
    bool all = true;
#define GRATING_CUPS_RESOLVE(name)                                                                                  \
    cups.name = reinterpret_cast<decltype(cups.name)>(dlsym(library, #name));                                      \
    all = all && cups.name;
    GRATING_CUPS_FUNCTIONS(GRATING_CUPS_RESOLVE)
#undef GRATING_CUPS_RESOLVE
    // The library stays loaded for the rest of the run.
    cups.Loaded = all;
    return cups;
}

} // namespace

const TCupsLibrary &Cups()
{
    static const TCupsLibrary cups = load();
    return cups;
}
