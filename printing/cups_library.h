#pragma once

#include <cups/cups.h>
// The printer-description API is marked deprecated, but it is the only way
// to learn a PPD queue's own names for its resolutions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#include <cups/raster.h>

// The libcups functions the program uses.
#define GRATING_CUPS_FUNCTIONS(F)                                                                                   \
    F(cupsAddOption) F(cupsCancelDestJob) F(cupsCopyDestInfo) F(cupsDoRequest) F(cupsCreateDestJob) F(cupsEncryption)                \
    F(cupsFindDestDefault) F(cupsFindDestSupported) F(cupsFinishDestDocument) F(cupsFreeDestInfo) F(cupsFreeDests) \
    F(cupsFreeOptions) F(cupsGetDestMediaByName) F(cupsGetDests2) F(cupsGetFd) F(cupsGetNamedDest) F(cupsGetOption)             \
    F(cupsGetPPD3) F(cupsLastError) F(cupsMarkOptions) F(cupsLastErrorString) F(cupsServer) F(cupsStartDestDocument)                  \
    F(cupsWriteRequestData) F(httpClose) F(httpConnect2) F(httpGetDateTime) F(httpGetField) F(httpSetField) F(httpSetTimeout) F(httpStatus) F(ippErrorString)         \
    F(ippAddStrings) F(ippDelete) F(ippFirstAttribute) F(ippGetCount) F(ippGetGroupTag) F(ippGetInteger) F(ippGetName) \
    F(ippGetResolution) F(ippGetStatusCode) F(ippGetString) F(ippNewRequest) F(ippNextAttribute) F(ippPort) F(ppdClose) F(ppdFindAttr) F(ppdFindNextAttr) F(ppdFindOption) F(ppdMarkDefaults) F(ppdOpenFile) F(ppdPageSize)              \
    F(cupsEncodeOptions2) F(cupsGetResponse) F(cupsSendRequest) F(cupsUser) F(httpSeparateURI) F(ippAddString) F(ippFindAttribute)

// The libcupsimage functions: the page header the raster filters make.
#define GRATING_CUPSIMAGE_FUNCTIONS(F) F(cupsRasterInterpretPPD)

// libcups's raster writer: the documents of raster drivers.
#define GRATING_CUPSRASTER_FUNCTIONS(F)                                                                             \
    F(cupsRasterOpenIO) F(cupsRasterWriteHeader2) F(cupsRasterClose)                                                \
    F(cupsRasterInitPWGHeader) F(pwgMediaForSize)

// libcups, loaded the first time the printing service is needed rather
// than at start-up: it brings some twenty libraries (TLS, Kerberos,
// Avahi) that a window which has not printed yet has no use for.
struct CupsLibrary {
#define GRATING_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    GRATING_CUPS_FUNCTIONS(GRATING_CUPS_POINTER)
#undef GRATING_CUPS_POINTER
    // False when libcups is not installed; no function may be called then.
    bool loaded = false;
};

// Thread-safe; loads on first call.
const CupsLibrary &cups();

// libcupsimage, loaded with libcups when a printer description is read.
struct CupsImageLibrary {
#define GRATING_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    GRATING_CUPSIMAGE_FUNCTIONS(GRATING_CUPS_POINTER)
#undef GRATING_CUPS_POINTER
    bool loaded = false;
};
const CupsImageLibrary &cupsImage();

// The raster writer's functions, from libcups; loaded on first use.
struct CupsRasterLibrary {
#define GRATING_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    GRATING_CUPSRASTER_FUNCTIONS(GRATING_CUPS_POINTER)
#undef GRATING_CUPS_POINTER
    bool loaded = false;
};
const CupsRasterLibrary &cupsRaster();

#pragma GCC diagnostic pop
