#pragma once

#include <QSizeF>

#include <cstdint>

// The papers a sheet can be printed on. Letter is the one at start.
enum class TPaper { Letter, A4 };

// A paper's sides in micrometres, so that inch and millimetre papers are
// both whole numbers, and the names others know it by.
struct TPaperSize {
    int64_t ShortMicrons; // across a portrait page
    int64_t LongMicrons;  // down a portrait page
    const char *CupsMedia; // the IPP media name a job asks for
    const char *Keyword;   // as the command line names it
};

constexpr int64_t kMicronsPerInch = 25400;

inline const TPaperSize &PaperSize(TPaper paper)
{
    static constexpr TPaperSize kLetter{215900, 279400, "na_letter_8.5x11in", "letter"};
    static constexpr TPaperSize kA4{210000, 297000, "iso_a4_210x297mm", "a4"};
    return paper == TPaper::A4 ? kA4 : kLetter;
}

// A paper's sides in points, portrait, exactly: A4 is 595.276 × 841.89.
inline QSizeF PaperPoints(TPaper paper)
{
    constexpr double kPointsPerInch = 72;
    return QSizeF(double(PaperSize(paper).ShortMicrons) * kPointsPerInch / kMicronsPerInch,
                  double(PaperSize(paper).LongMicrons) * kPointsPerInch / kMicronsPerInch);
}

constexpr TPaper kPapers[] = {TPaper::Letter, TPaper::A4};
