#pragma once

#include <QSizeF>

#include <cstdint>

// The papers a sheet can be printed on. Letter is the one at start.
enum class Paper { Letter, A4 };

// A paper's sides in micrometres, so that inch and millimetre papers are
// both whole numbers, and the names others know it by.
struct PaperSize {
    int64_t shortMicrons; // across a portrait page
    int64_t longMicrons;  // down a portrait page
    const char *cupsMedia; // the IPP media name a job asks for
    const char *keyword;   // as the command line names it
};

constexpr int64_t kMicronsPerInch = 25400;

inline const PaperSize &paperSize(Paper paper)
{
    static constexpr PaperSize kLetter{215900, 279400, "na_letter_8.5x11in", "letter"};
    static constexpr PaperSize kA4{210000, 297000, "iso_a4_210x297mm", "a4"};
    return paper == Paper::A4 ? kA4 : kLetter;
}

// A paper's sides in points, portrait, exactly: A4 is 595.276 × 841.89.
inline QSizeF paperPoints(Paper paper)
{
    constexpr double kPointsPerInch = 72;
    return QSizeF(double(paperSize(paper).shortMicrons) * kPointsPerInch / kMicronsPerInch,
                  double(paperSize(paper).longMicrons) * kPointsPerInch / kMicronsPerInch);
}

constexpr Paper kPapers[] = {Paper::Letter, Paper::A4};
