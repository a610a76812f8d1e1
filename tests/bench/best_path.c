/* The best a libcups client can do to print a document N times, as a
 * whole process: one connection, the queue looked up and described once,
 * then Create-Job and Send-Document per copy, with the options every job
 * of the program pins.
 * The document is sent in the format it is in: a PDF, or a CUPS, PWG or
 * Apple raster as the program writes for raster drivers.
 *   best_path QUEUE COPIES DOCUMENT [landscape]                          */
#include <cups/cups.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s QUEUE COPIES DOCUMENT [landscape]\n", argv[0]);
        return 2;
    }
    const char *queue = argv[1];
    const int copies = atoi(argv[2]);
    FILE *f = fopen(argv[3], "rb");
    if (!f)
        return 1;
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char *document = malloc((size_t)size);
    if (!document || fread(document, 1, (size_t)size, f) != (size_t)size)
        return 1;
    fclose(f);
    // PWG raster is a CUPS raster whose header names itself "PwgRaster".
    const char *format = CUPS_FORMAT_PDF;
    if (size >= 7 && !memcmp(document, "UNIRAST", 7))
        format = "image/urf";
    else if (size >= 13 && !memcmp(document, "RaS2PwgRaster", 13))
        format = "image/pwg-raster";
    else if (size >= 4 && memcmp(document, "%PDF", 4))
        format = "application/vnd.cups-raster";

    http_t *http = httpConnect2(cupsServer(), ippPort(), NULL, AF_UNSPEC, cupsEncryption(), 1, 30000, NULL);
    cups_dest_t *dest = http ? cupsGetNamedDest(http, queue, NULL) : NULL;
    cups_dinfo_t *info = dest ? cupsCopyDestInfo(http, dest) : NULL;
    cups_option_t *options = NULL;
    int n = cupsAddOption("media", "na_letter_8.5x11in", 0, &options);
    n = cupsAddOption("print-scaling", "none", n, &options);
    n = cupsAddOption("number-up", "1", n, &options);
    n = cupsAddOption("orientation-requested", argc > 4 && !strcmp(argv[4], "landscape") ? "4" : "3", n, &options);
    n = cupsAddOption("mirror", "false", n, &options);
    n = cupsAddOption("page-border", "none", n, &options);
    int ok = info != NULL;
    for (int i = 0; ok && i < copies; ++i) {
        int job = 0;
        ok = cupsCreateDestJob(http, dest, info, &job, "", n, options) <= IPP_STATUS_OK_EVENTS_COMPLETE
            && cupsStartDestDocument(http, dest, info, job, NULL, format, 0, NULL, 1) == HTTP_STATUS_CONTINUE
            && cupsWriteRequestData(http, document, (size_t)size) == HTTP_STATUS_CONTINUE
            && cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
    if (!ok)
        fprintf(stderr, "%s\n", cupsLastErrorString());
    return ok ? 0 : 1;
}
