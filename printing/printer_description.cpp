#include "printer_description.h"

#include "printing/cups_library.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Above this many combinations of the options that set the resolution,
// each is tried on its own from the defaults instead.
constexpr long kMostCombinations = 64;

// Names compared as libcups compares them: ASCII letters regardless of case.
int compareNames(const QByteArray &a, const QByteArray &b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (qsizetype i = 0;; ++i) {
        const int x = i < a.size() ? uchar(lower(a[i])) : 0, y = i < b.size() ? uchar(lower(b[i])) : 0;
        if (x != y || x == 0)
            return x - y;
    }
}

// A job's options listed as cupsAddOption lists them (by name whatever its
// case, a later value in place of an earlier one, print-quality and
// cupsPrintQuality in place of each other), pointing into `options`:
// made for every page asked about, libcups's own list costs a third of the
// page, in strings allocated under one lock that every thread waits for.
class OptionList
{
public:
    explicit OptionList(const JobOptions &options)
    {
        // Each name as first given, with its last value.
        std::vector<std::pair<const QByteArray *, const QByteArray *>> sorted;
        auto quality = [](const QByteArray &name) {
            return compareNames(name, "cupsPrintQuality") == 0 || compareNames(name, "print-quality") == 0;
        };
        for (const auto &[name, value] : options) {
            if (name.isEmpty())
                continue;
            if (quality(name)) {
                sorted.erase(std::remove_if(sorted.begin(), sorted.end(),
                                            [&](const auto &kept) {
                                                return quality(*kept.first) && compareNames(*kept.first, name) != 0;
                                            }),
                             sorted.end());
            }
            auto at = std::lower_bound(sorted.begin(), sorted.end(), name, [](const auto &kept, const QByteArray &n) {
                return compareNames(*kept.first, n) < 0;
            });
            if (at != sorted.end() && compareNames(*at->first, name) == 0)
                at->second = &value;
            else
                sorted.insert(at, {&name, &value});
        }
        for (const auto &[name, value] : sorted)
            m_list.push_back(cups_option_t{const_cast<char *>(name->constData()), const_cast<char *>(value->constData())});
    }
    int count() const { return int(m_list.size()); }
    cups_option_t *data() { return m_list.data(); }

private:
    std::vector<cups_option_t> m_list;
};

struct Candidate {
    ppd_option_t *option;
    int defaultChoice;
};

// Whether the description gave `page` the paper asked for: a paper it
// lacks leaves the one it had marked. Descriptions round their sizes
// (595 x 842, 595.44 x 841.68 for A4); papers differ by far more.
bool isPaper(const DevicePage &page, Paper paper)
{
    constexpr double kRounding = 2; // points
    const QSizeF wanted = paperPoints(paper);
    return std::abs(page.paper.width() - wanted.width()) <= kRounding
        && std::abs(page.paper.height() - wanted.height()) <= kRounding;
}

// "600", "600x300": dots per inch across, then down.
QSize resolutionPair(const QByteArray &across, const QByteArray &down)
{
    const int x = across.toInt();
    const int y = down.isEmpty() ? x : down.toInt();
    return x > 0 && y > 0 ? QSize(x, y) : QSize();
}

// The resolution a choice really sets: its PostScript code's HWResolution
// (whatever its name says: Kyocera's "Fast 1200 dpi" is 600 x 600), or for
// foomatic the ghostscript argument its setting adds (-r600x600).
QSize choiceResolution(ppd_file_t *ppd, const ppd_option_t *option, const ppd_choice_t *choice)
{
    static const QRegularExpression hw(QStringLiteral("/HWResolution\\s*\\[\\s*(\\d+)\\s+(\\d+)\\s*\\]"));
    static const QRegularExpression gs(QStringLiteral("(?:^|\\s)-r(\\d+)(?:x(\\d+))?(?:\\s|$)"));
    if (choice->code) {
        const QRegularExpressionMatch m = hw.match(QString::fromLatin1(choice->code));
        if (m.hasMatch())
            return resolutionPair(m.captured(1).toLatin1(), m.captured(2).toLatin1());
    }
    // A setting's value, its "&&" line continuations joined.
    auto setting = [ppd](const QByteArray &optionAndChoice) {
        ppd_attr_t *attr = cups().ppdFindAttr(ppd, "FoomaticRIPOptionSetting", optionAndChoice.constData());
        return attr && attr->value ? QString::fromLatin1(attr->value).remove(QStringLiteral("&&\n")).simplified()
                                   : QString();
    };
    const QString value = setting(QByteArray(option->keyword) + '=' + choice->choice);
    QRegularExpressionMatch m = gs.match(value);
    if (m.hasMatch())
        return resolutionPair(m.captured(1).toLatin1(), m.captured(2).toLatin1());
    // A composite option (hpijs's PrintoutMode) sets other options instead:
    // "Quality=300ColorCMY", whose own setting has the -r.
    for (const QString &part : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('-')) || !part.contains(QLatin1Char('=')))
            continue;
        m = gs.match(setting(part.toLatin1()));
        if (m.hasMatch())
            return resolutionPair(m.captured(1).toLatin1(), m.captured(2).toLatin1());
    }
    return {};
}

} // namespace

DevicePage devicePageFromHeader(const cups_page_header2_t &h, int landscape)
{
    DevicePage page;
    page.dpiX = int(h.HWResolution[0]);
    page.dpiY = int(h.HWResolution[1]);
    const double width = h.cupsPageSize[0] > 0 ? h.cupsPageSize[0] : h.PageSize[0];
    const double height = h.cupsPageSize[1] > 0 ? h.cupsPageSize[1] : h.PageSize[1];
    page.paper = QSizeF(width, height);
    // [left, bottom, right, top] from the paper's bottom-left corner.
    double box[4];
    const bool exact = h.cupsImagingBBox[2] > h.cupsImagingBBox[0];
    for (int i = 0; i < 4; ++i)
        box[i] = exact ? h.cupsImagingBBox[i] : h.ImagingBoundingBox[i];
    page.printable = QRectF(QPointF(box[0], height - box[3]), QPointF(box[2], height - box[1]));
    page.rasterDots = QSize(int(h.cupsWidth), int(h.cupsHeight));
    // A raster smaller than the sheet covers the printable box only: its
    // first dot lies at the box's corner, not the paper's.
    const bool boxOnly = page.dpiX > 0 && page.dpiY > 0
        && (h.cupsWidth + 1 < std::lround(width * page.dpiX / 72) || h.cupsHeight + 1 < std::lround(height * page.dpiY / 72));
    page.gridStart = boxOnly ? page.printable.topLeft() : QPointF(0, 0);
    page.turn = landscape < 0 ? LandscapeTurn::Minus90 : LandscapeTurn::Plus90;
    return page;
}

PrinterResolution DeviceModes::resolution() const
{
    PrinterResolution resolution;
    if (modes.isEmpty())
        return resolution;
    auto size = [](const DevicePage &page) { return QSize(page.dpiX, page.dpiY); };
    resolution.defaultMode = size(modes.first().portrait);
    for (const DeviceMode &mode : modes) {
        if (!resolution.supported.contains(size(mode.portrait)))
            resolution.supported << size(mode.portrait);
    }
    std::sort(resolution.supported.begin(), resolution.supported.end(), [](QSize a, QSize b) {
        return a.width() != b.width() ? a.width() < b.width() : a.height() < b.height();
    });
    return resolution;
}

const DeviceMode *DeviceModes::find(int dpi, Orientation orientation) const
{
    for (const DeviceMode &mode : modes) {
        const DevicePage &page = orientation == Orientation::Portrait ? mode.portrait : mode.landscape;
        if (page.acrossDpi(orientation) == dpi)
            return &mode;
    }
    return nullptr;
}

std::unique_ptr<PrinterDescription> PrinterDescription::open(const QString &path)
{
    if (!cups().loaded || !cupsImage().loaded)
        return nullptr;
    ppd_file_t *ppd = cups().ppdOpenFile(QFile::encodeName(path).constData());
    if (!ppd)
        return nullptr;
    return std::unique_ptr<PrinterDescription>(new PrinterDescription(ppd));
}

PrinterDescription::PrinterDescription(ppd_file_s *ppd)
    : m_ppd(ppd)
{
    // "source destination cost program": a PWG or Apple raster printer
    // gets a raster of the whole sheet whatever the printable area.
    bool makesCupsRaster = false;
    for (ppd_attr_t *filter = cups().ppdFindAttr(ppd, "cupsFilter2", nullptr); filter;
         filter = cups().ppdFindNextAttr(ppd, "cupsFilter2", nullptr)) {
        const QList<QByteArray> fields = QByteArray(filter->value).simplified().split(' ');
        if (fields.size() >= 2 && (fields[1] == "image/pwg-raster" || fields[1] == "image/urf"))
            m_wholeSheet = true;
        // CUPS's own filter making the raster the printer takes.
        makesCupsRaster = makesCupsRaster || fields.value(1) == "application/vnd.cups-raster";
    }
    // The driver's input is the source of the description's last filter
    // ("source cost program", or cupsFilter2's "source destination cost
    // program"), leaving out the one for printer commands (cleaning,
    // self-test), which never sees a page. cupsFilter2 lines, where there
    // are any, are the only ones CUPS reads.
    QByteArray last;
    for (const char *keyword : {"cupsFilter2", "cupsFilter"}) {
        for (ppd_attr_t *filter = cups().ppdFindAttr(ppd, keyword, nullptr); filter;
             filter = cups().ppdFindNextAttr(ppd, keyword, nullptr)) {
            const QByteArray source = QByteArray(filter->value).simplified().split(' ').value(0);
            if (source != "application/vnd.cups-command")
                last = source;
        }
        if (!last.isEmpty())
            break;
    }
    if (last == "application/vnd.cups-raster")
        m_input = DriverInput::CupsRaster;
    else if (last == "image/pwg-raster")
        m_input = DriverInput::PwgRaster;
    else if (last == "image/urf")
        m_input = DriverInput::AppleRaster;
    m_sheetRasterised = m_input == DriverInput::Document && !m_wholeSheet && !makesCupsRaster;
}

LandscapeTurn PrinterDescription::turn() const
{
    return m_ppd->landscape < 0 ? LandscapeTurn::Minus90 : LandscapeTurn::Plus90;
}

PrinterDescription::~PrinterDescription()
{
    cups().ppdClose(m_ppd);
}

bool PrinterDescription::pageHeader(const JobOptions &options, cups_page_header2_s *header) const
{
    OptionList list(options);
    // As the raster filters do it: defaults, the job's options, then the
    // header from the code of every choice marked.
    cups().ppdMarkDefaults(m_ppd);
    cups().cupsMarkOptions(m_ppd, list.count(), list.data());
    *header = cups_page_header2_t{};
    return cupsImage().cupsRasterInterpretPPD(header, m_ppd, list.count(), list.data(), nullptr) == 0;
}

DevicePage PrinterDescription::page(const JobOptions &options, QByteArray *headerBytes) const
{
    cups_page_header2_t header;
    const bool interpreted = pageHeader(options, &header);
    // A raster driver gets this very header: kept from the one
    // interpretation rather than made again.
    if (headerBytes) {
        *headerBytes = interpreted && m_input != DriverInput::Document
            ? QByteArray(reinterpret_cast<const char *>(&header), sizeof header)
            : QByteArray();
    }
    // Marked either way; the header does not describe a sheet rasterised whole.
    if (m_sheetRasterised)
        return sheetPage();
    if (!interpreted)
        return {};
    DevicePage page = devicePageFromHeader(header, m_ppd->landscape);
    if (m_wholeSheet) {
        page.gridStart = QPointF(0, 0);
        page.rasterDots = QSize(int(std::lround(page.paper.width() * page.dpiX / 72)),
                                int(std::lround(page.paper.height() * page.dpiY / 72)));
    }
    return page;
}

QSize PrinterDescription::markedResolution() const
{
    // Where several marked choices set it, the one sent last wins.
    QSize found;
    float order = 0;
    auto consider = [&](const ppd_option_t &option) {
        for (int c = 0; c < option.num_choices; ++c) {
            if (!option.choices[c].marked)
                continue;
            const QSize set = choiceResolution(m_ppd, &option, &option.choices[c]);
            if (!set.isEmpty() && (found.isEmpty() || option.order >= order)) {
                found = set;
                order = option.order;
            }
        }
    };
    for (int g = 0; g < m_ppd->num_groups; ++g) {
        const ppd_group_t &group = m_ppd->groups[g];
        for (int o = 0; o < group.num_options; ++o)
            consider(group.options[o]);
        for (int s = 0; s < group.num_subgroups; ++s) {
            for (int o = 0; o < group.subgroups[s].num_options; ++o)
                consider(group.subgroups[s].options[o]);
        }
    }
    return found;
}

DevicePage PrinterDescription::sheetPage() const
{
    const ppd_size_t *size = cups().ppdPageSize(m_ppd, nullptr);
    const QSize dpi = markedResolution();
    if (!size || size->width <= 0 || size->length <= 0 || dpi.isEmpty())
        return {};
    DevicePage page;
    page.dpiX = dpi.width();
    page.dpiY = dpi.height();
    const double width = size->width, height = size->length;
    page.paper = QSizeF(width, height);
    page.printable = QRectF(QPointF(size->left, height - size->top), QPointF(size->right, height - size->bottom));
    // Ghostscript's page is a whole number of dots, and its device space
    // starts at the sheet's bottom-left corner, PostScript's origin: rows
    // count up from there, so the top row may begin a fraction of a dot
    // off the top edge.
    page.rasterDots = QSize(int(std::lround(width * page.dpiX / 72)), int(std::lround(height * page.dpiY / 72)));
    page.gridStart = QPointF(0, height - page.rasterDots.height() * 72.0 / page.dpiY);
    page.turn = turn();
    return page;
}

DeviceModes PrinterDescription::modes(const JobOptions &jobOptions) const
{
    DeviceModes modes;
    modes.described = true;
    modes.input = m_input;
    const JobOptions portrait = jobOptions + pinnedJobOptions(Orientation::Portrait);
    const JobOptions landscape = jobOptions + pinnedJobOptions(Orientation::Landscape, turn());
    const DevicePage usual = page(portrait);
    if (!usual.isKnown())
        return modes;

    // The options that can move the resolution: those with a choice whose
    // code sets it (the page header comes from nothing else).
    QList<Candidate> candidates;
    for (int g = 0; g < m_ppd->num_groups; ++g) {
        const ppd_group_t &group = m_ppd->groups[g];
        auto consider = [&](ppd_option_t *option) {
            if (option->ui != PPD_UI_PICKONE || option->num_choices < 2)
                return;
            int defaultChoice = 0;
            bool moves = false;
            for (int c = 0; c < option->num_choices; ++c) {
                if (qstrcmp(option->choices[c].choice, option->defchoice) == 0)
                    defaultChoice = c;
                moves = moves || (option->choices[c].code && std::strstr(option->choices[c].code, "HWResolution"))
                    || (m_sheetRasterised && !choiceResolution(m_ppd, option, &option->choices[c]).isEmpty());
            }
            if (moves)
                candidates << Candidate{option, defaultChoice};
        };
        for (int o = 0; o < group.num_options; ++o)
            consider(&group.options[o]);
        for (int s = 0; s < group.num_subgroups; ++s) {
            for (int o = 0; o < group.subgroups[s].num_options; ++o)
                consider(&group.subgroups[s].options[o]);
        }
    }

    long combinations = 1;
    for (const Candidate &candidate : candidates)
        combinations = std::min(kMostCombinations + 1, combinations * candidate.option->num_choices);
    const bool oneAtATime = combinations > kMostCombinations;

    // Every combination, the defaults first; each resolution keeps the
    // first combination that gives it with the fewest changes.
    struct Found {
        DeviceMode mode;
        int changes;
    };
    QList<Found> found;
    QList<int> picked;
    for (const Candidate &candidate : candidates)
        picked << candidate.defaultChoice;
    auto tryPicked = [&] {
        DeviceMode mode;
        int changes = 0;
        for (int i = 0; i < candidates.size(); ++i) {
            const ppd_option_t *option = candidates[i].option;
            mode.choices << qMakePair(QByteArray(option->keyword), QByteArray(option->choices[picked[i]].choice));
            changes += picked[i] != candidates[i].defaultChoice;
        }
        mode.portrait = page(portrait + mode.choices, &mode.portraitHeader);
        if (!mode.portrait.isKnown())
            return;
        for (Found &known : found) {
            if (known.mode.portrait.dpiX == mode.portrait.dpiX && known.mode.portrait.dpiY == mode.portrait.dpiY) {
                if (changes < known.changes)
                    known = Found{mode, changes};
                return;
            }
        }
        found << Found{mode, changes};
    };
    tryPicked();
    // The defaults come first, once: tried again they give the same page.
    const QList<int> defaults = picked;
    if (oneAtATime) {
        for (int i = 0; i < candidates.size(); ++i) {
            for (int c = 0; c < candidates[i].option->num_choices; ++c) {
                if (c == candidates[i].defaultChoice)
                    continue;
                picked[i] = c;
                tryPicked();
            }
            picked[i] = candidates[i].defaultChoice;
        }
    } else {
        for (QList<int> odometer(candidates.size(), 0);;) {
            picked = odometer;
            if (picked != defaults)
                tryPicked();
            int i = 0;
            for (; i < odometer.size(); ++i) {
                if (++odometer[i] < candidates[i].option->num_choices)
                    break;
                odometer[i] = 0;
            }
            if (i == odometer.size())
                break;
        }
    }
    // The defaults' own resolution first; the rest from coarse to fine.
    if (found.isEmpty())
        return modes;
    std::stable_sort(found.begin() + 1, found.end(), [](const Found &a, const Found &b) {
        return a.mode.portrait.dpiX != b.mode.portrait.dpiX ? a.mode.portrait.dpiX < b.mode.portrait.dpiX
                                                            : a.mode.portrait.dpiY < b.mode.portrait.dpiY;
    });
    for (Found &f : found) {
        f.mode.landscape = page(landscape + f.mode.choices, &f.mode.landscapeHeader);
        if (f.mode.landscape.isKnown())
            modes.modes << f.mode;
    }
    modes.paperMissing = !modes.modes.isEmpty() && !isPaper(modes.modes.first().portrait, Paper::Letter);
    return modes;
}

DeviceModes PrinterDescription::onPaper(const DeviceModes &modes, Paper paper) const
{
    DeviceModes onPaper;
    onPaper.described = modes.described;
    onPaper.input = modes.input;
    const JobOptions portrait = pinnedJobOptions(Orientation::Portrait, LandscapeTurn::Plus90, paper);
    const JobOptions landscape = pinnedJobOptions(Orientation::Landscape, turn(), paper);
    for (const DeviceMode &mode : modes.modes) {
        DeviceMode moved = mode;
        moved.portrait = page(portrait + mode.choices, &moved.portraitHeader);
        moved.landscape = page(landscape + mode.choices, &moved.landscapeHeader);
        if (moved.portrait.isKnown() && moved.landscape.isKnown())
            onPaper.modes << moved;
    }
    onPaper.paperMissing = !onPaper.modes.isEmpty() && !isPaper(onPaper.modes.first().portrait, paper);
    return onPaper;
}

QMap<Paper, DeviceModes> readDeviceModes(http_t *http, const char *queue, bool remote)
{
    // A queue of this scheduler's serves its description itself, so one
    // request over the command's connection fetches it; cupsGetPPD3 would
    // first ask where the printer lives. A remote queue's lives elsewhere.
    QString path;
    QTemporaryFile local(QDir::tempPath() + QStringLiteral("/grating-XXXXXX.ppd"));
    if (!remote) {
        if (!local.open())
            return {};
        const QByteArray resource = "/printers/" + QByteArray(queue) + ".ppd";
        if (cups().cupsGetFd(http, resource.constData(), local.handle()) != HTTP_STATUS_OK)
            return {};
        path = local.fileName();
    } else {
        char fetched[1024] = "";
        time_t modified = 0;
        if (cups().cupsGetPPD3(http, queue, &modified, fetched, sizeof fetched) != HTTP_STATUS_OK)
            return {};
        path = QFile::decodeName(fetched);
    }
    const QMap<Paper, DeviceModes> modes = deviceModesOf(path);
    if (remote)
        QFile::remove(path);
    return modes;
}

QMap<Paper, DeviceModes> deviceModesOf(const QString &path, bool letterOnly)
{
    QMap<Paper, DeviceModes> modes;
    if (auto description = PrinterDescription::open(path)) {
        const DeviceModes letter = description->modes({});
        modes.insert(Paper::Letter, letter);
        for (Paper paper : kPapers) {
            if (paper != Paper::Letter && !letterOnly)
                modes.insert(paper, description->onPaper(letter, paper));
        }
    }
    return modes;
}

JobOptions pinnedJobOptions(Orientation orientation, LandscapeTurn turn, Paper paper)
{
    const char *const landscape = turn == LandscapeTurn::Plus90 ? "4" : "5";
    return {
        {"media", paperSize(paper).cupsMedia},
        // Actual size, whatever the queue's own default: fitting the page to
        // the printable area would scale the lines off the printer's dots.
        {"print-scaling", "none"},
        {"number-up", "1"},
        {"orientation-requested", orientation == Orientation::Portrait ? "3" : landscape},
        {"mirror", "false"},
        {"page-border", "none"},
    };
}
