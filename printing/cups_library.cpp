/*
 * Opens the CUPS libraries at run time and fills tables of function pointers, which the rest of
 * the program calls in place of linked functions. Each accessor keeps its table in a
 * function-local static, so the first call loads it, even from several threads at once, and a
 * failed load is not tried again. The image and raster tables depend on cups(); load() must not
 * call back into any accessor, as that would re-enter a static still being initialised.
 */
#include "cups_library.h"

#include <dlfcn.h>

namespace {

// Fills `target`'s pointer of that name from `library`.
#define GRATING_CUPS_RESOLVE(name)                                                                                  \
    target.name = reinterpret_cast<decltype(target.name)>(dlsym(library, #name));                                  \
    all = all && target.name;

CupsLibrary load()
{
    CupsLibrary target;
    void *library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return target;
    bool all = true;
    // The macro expects locals named target, library and all. One missing function leaves `loaded`
    // false, even though the other pointers are set.
    GRATING_CUPS_FUNCTIONS(GRATING_CUPS_RESOLVE)
    // The library stays loaded for the rest of the run.
    target.loaded = all;
    return target;
}

CupsImageLibrary loadImage()
{
    CupsImageLibrary target;
    if (!cups().loaded)
        return target;
    void *library = dlopen("libcupsimage.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return target;
    bool all = true;
    GRATING_CUPSIMAGE_FUNCTIONS(GRATING_CUPS_RESOLVE)
    target.loaded = all;
    return target;
}

CupsRasterLibrary loadRaster()
{
    CupsRasterLibrary target;
    if (!cups().loaded)
        return target;
    // Already loaded by cups(): this only finds it again.
    void *library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return target;
    bool all = true;
    GRATING_CUPSRASTER_FUNCTIONS(GRATING_CUPS_RESOLVE)
    target.loaded = all;
    return target;
}

} // namespace

const CupsRasterLibrary &cupsRaster()
{
    static const CupsRasterLibrary raster = loadRaster();
    return raster;
}

const CupsImageLibrary &cupsImage()
{
    static const CupsImageLibrary image = loadImage();
    return image;
}

const CupsLibrary &cups()
{
    static const CupsLibrary cups = load();
    return cups;
}
