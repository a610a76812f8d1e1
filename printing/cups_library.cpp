#include "cups_library.h"

#include <dlfcn.h>

namespace {

// Fills `target`'s pointer of that name from `library`.
#define GRATING_CUPS_RESOLVE(name)                                                                                  \
    target.name = reinterpret_cast<decltype(target.name)>(dlsym(library, #name));                                  \
    all = all && target.name;

TCupsLibrary load()
{
    TCupsLibrary target;
    void *library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return target;
    bool all = true;
    GRATING_CUPS_FUNCTIONS(GRATING_CUPS_RESOLVE)
    // The library stays loaded for the rest of the run.
    target.Loaded = all;
    return target;
}

TCupsImageLibrary loadImage()
{
    TCupsImageLibrary target;
    if (!Cups().Loaded)
        return target;
    void *library = dlopen("libcupsimage.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return target;
    bool all = true;
    GRATING_CUPSIMAGE_FUNCTIONS(GRATING_CUPS_RESOLVE)
    target.Loaded = all;
    return target;
}

TCupsRasterLibrary loadRaster()
{
    TCupsRasterLibrary target;
    if (!Cups().Loaded)
        return target;
    // Already loaded by Cups(): this only finds it again.
    void *library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return target;
    bool all = true;
    GRATING_CUPSRASTER_FUNCTIONS(GRATING_CUPS_RESOLVE)
    target.Loaded = all;
    return target;
}

} // namespace

const TCupsRasterLibrary &CupsRaster()
{
    static const TCupsRasterLibrary raster = loadRaster();
    return raster;
}

const TCupsImageLibrary &CupsImage()
{
    static const TCupsImageLibrary image = loadImage();
    return image;
}

const TCupsLibrary &Cups()
{
    static const TCupsLibrary cups = load();
    return cups;
}
