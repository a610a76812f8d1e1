#include "printer_description.h"

#include "printing/cups_library.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Above this many combinations of the options that set the resolution,
// each is tried on its own from the defaults instead.
constexpr long kMostCombinations = 64;

void addOptions(const TJobOptions &options, int &count, cups_option_t **list)
{
    for (const auto &[name, value] : options)
        count = Cups().cupsAddOption(name.constData(), value.constData(), count, list);
}

struct TCandidate {
    ppd_option_t *Option;
    int DefaultChoice;
};

// Whether the description gave `page` the paper asked for: a paper it
// lacks leaves the one it had marked. Descriptions round their sizes
// (595 x 842, 595.44 x 841.68 for A4); papers differ by far more.
bool isPaper(const TDevicePage &page, TPaper paper)
{
    constexpr double kRounding = 2; // points
    const QSizeF wanted = PaperPoints(paper);
    return std::abs(page.Paper.width() - wanted.width()) <= kRounding
        && std::abs(page.Paper.height() - wanted.height()) <= kRounding;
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
    auto setting = [ppd](const QByteArray &spec) {
        ppd_attr_t *attr = Cups().ppdFindAttr(ppd, "FoomaticRIPOptionSetting", spec.constData());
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

TDevicePage DevicePageFromHeader(const cups_page_header2_t &h, int landscape)
{
    TDevicePage page;
    page.DpiX = int(h.HWResolution[0]);
    page.DpiY = int(h.HWResolution[1]);
    const double width = h.cupsPageSize[0] > 0 ? h.cupsPageSize[0] : h.PageSize[0];
    const double height = h.cupsPageSize[1] > 0 ? h.cupsPageSize[1] : h.PageSize[1];
    page.Paper = QSizeF(width, height);
    // [left, bottom, right, top] from the paper's bottom-left corner.
    double box[4];
    const bool exact = h.cupsImagingBBox[2] > h.cupsImagingBBox[0];
    for (int i = 0; i < 4; ++i)
        box[i] = exact ? h.cupsImagingBBox[i] : h.ImagingBoundingBox[i];
    page.Printable = QRectF(QPointF(box[0], height - box[3]), QPointF(box[2], height - box[1]));
    page.RasterDots = QSize(int(h.cupsWidth), int(h.cupsHeight));
    // A raster smaller than the sheet covers the printable box only: its
    // first dot lies at the box's corner, not the paper's.
    const bool boxOnly = page.DpiX > 0 && page.DpiY > 0
        && (h.cupsWidth + 1 < std::lround(width * page.DpiX / 72) || h.cupsHeight + 1 < std::lround(height * page.DpiY / 72));
    page.GridStart = boxOnly ? page.Printable.topLeft() : QPointF(0, 0);
    page.Turn = landscape < 0 ? TLandscapeTurn::Minus90 : TLandscapeTurn::Plus90;
    return page;
}

TPrinterResolution TDeviceModes::Resolution() const
{
    TPrinterResolution resolution;
    if (Modes.isEmpty())
        return resolution;
    auto size = [](const TDevicePage &page) { return QSize(page.DpiX, page.DpiY); };
    resolution.Default = size(Modes.first().Portrait);
    for (const TDeviceMode &mode : Modes) {
        if (!resolution.Supported.contains(size(mode.Portrait)))
            resolution.Supported << size(mode.Portrait);
    }
    std::sort(resolution.Supported.begin(), resolution.Supported.end(), [](QSize a, QSize b) {
        return a.width() != b.width() ? a.width() < b.width() : a.height() < b.height();
    });
    return resolution;
}

const TDeviceMode *TDeviceModes::Find(int dpi, TOrientation orientation) const
{
    for (const TDeviceMode &mode : Modes) {
        const TDevicePage &page = orientation == TOrientation::Portrait ? mode.Portrait : mode.Landscape;
        if (page.AcrossDpi(orientation) == dpi)
            return &mode;
    }
    return nullptr;
}

std::unique_ptr<TPrinterDescription> TPrinterDescription::Open(const QString &path)
{
    if (!Cups().Loaded || !CupsImage().Loaded)
        return nullptr;
    ppd_file_t *ppd = Cups().ppdOpenFile(QFile::encodeName(path).constData());
    if (!ppd)
        return nullptr;
    return std::unique_ptr<TPrinterDescription>(new TPrinterDescription(ppd));
}

TPrinterDescription::TPrinterDescription(ppd_file_s *ppd)
    : m_ppd(ppd)
{
    // "source destination cost program": a PWG or Apple raster printer
    // gets a raster of the whole sheet whatever the printable area.
    bool makesCupsRaster = false;
    for (ppd_attr_t *filter = Cups().ppdFindAttr(ppd, "cupsFilter2", nullptr); filter;
         filter = Cups().ppdFindNextAttr(ppd, "cupsFilter2", nullptr)) {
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
        for (ppd_attr_t *filter = Cups().ppdFindAttr(ppd, keyword, nullptr); filter;
             filter = Cups().ppdFindNextAttr(ppd, keyword, nullptr)) {
            const QByteArray source = QByteArray(filter->value).simplified().split(' ').value(0);
            if (source != "application/vnd.cups-command")
                last = source;
        }
        if (!last.isEmpty())
            break;
    }
    if (last == "application/vnd.cups-raster")
        m_input = TDriverInput::CupsRaster;
    else if (last == "image/pwg-raster")
        m_input = TDriverInput::PwgRaster;
    else if (last == "image/urf")
        m_input = TDriverInput::AppleRaster;
    m_sheetRasterised = m_input == TDriverInput::Document && !m_wholeSheet && !makesCupsRaster;
}

TLandscapeTurn TPrinterDescription::Turn() const
{
    return m_ppd->landscape < 0 ? TLandscapeTurn::Minus90 : TLandscapeTurn::Plus90;
}

TPrinterDescription::~TPrinterDescription()
{
    Cups().ppdClose(m_ppd);
}

bool TPrinterDescription::Header(const TJobOptions &options, cups_page_header2_s *header) const
{
    cups_option_t *list = nullptr;
    int count = 0;
    addOptions(options, count, &list);
    // As the raster filters do it: defaults, the job's options, then the
    // header from the code of every choice marked.
    Cups().ppdMarkDefaults(m_ppd);
    Cups().cupsMarkOptions(m_ppd, count, list);
    *header = cups_page_header2_t{};
    const bool made = CupsImage().cupsRasterInterpretPPD(header, m_ppd, count, list, nullptr) == 0;
    Cups().cupsFreeOptions(count, list);
    return made;
}

void TPrinterDescription::keepHeaders(TDeviceModes &modes, const TJobOptions &portrait,
                                      const TJobOptions &landscape) const
{
    if (m_input == TDriverInput::Document)
        return;
    auto bytes = [this](const TJobOptions &options) {
        cups_page_header2_t header;
        if (!Header(options, &header))
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(&header), sizeof header);
    };
    for (TDeviceMode &mode : modes.Modes) {
        mode.PortraitHeader = bytes(portrait + mode.Choices);
        mode.LandscapeHeader = bytes(landscape + mode.Choices);
    }
}

TDevicePage TPrinterDescription::Page(const TJobOptions &options) const
{
    cups_page_header2_t header;
    const bool interpreted = Header(options, &header);
    // Marked either way; the header does not describe a sheet rasterised whole.
    if (m_sheetRasterised)
        return SheetPage();
    if (!interpreted)
        return {};
    TDevicePage page = DevicePageFromHeader(header, m_ppd->landscape);
    if (m_wholeSheet) {
        page.GridStart = QPointF(0, 0);
        page.RasterDots = QSize(int(std::lround(page.Paper.width() * page.DpiX / 72)),
                                int(std::lround(page.Paper.height() * page.DpiY / 72)));
    }
    return page;
}

QSize TPrinterDescription::MarkedResolution() const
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

TDevicePage TPrinterDescription::SheetPage() const
{
    const ppd_size_t *size = Cups().ppdPageSize(m_ppd, nullptr);
    const QSize dpi = MarkedResolution();
    if (!size || size->width <= 0 || size->length <= 0 || dpi.isEmpty())
        return {};
    TDevicePage page;
    page.DpiX = dpi.width();
    page.DpiY = dpi.height();
    const double width = size->width, height = size->length;
    page.Paper = QSizeF(width, height);
    page.Printable = QRectF(QPointF(size->left, height - size->top), QPointF(size->right, height - size->bottom));
    // Ghostscript's page is a whole number of dots, and its device space
    // starts at the sheet's bottom-left corner, PostScript's origin: rows
    // count up from there, so the top row may begin a fraction of a dot
    // off the top edge.
    page.RasterDots = QSize(int(std::lround(width * page.DpiX / 72)), int(std::lround(height * page.DpiY / 72)));
    page.GridStart = QPointF(0, height - page.RasterDots.height() * 72.0 / page.DpiY);
    page.Turn = Turn();
    return page;
}

TDeviceModes TPrinterDescription::Modes(const TJobOptions &jobOptions) const
{
    TDeviceModes modes;
    modes.Described = true;
    modes.Input = m_input;
    const TJobOptions portrait = jobOptions + PinnedJobOptions(TOrientation::Portrait);
    const TJobOptions landscape = jobOptions + PinnedJobOptions(TOrientation::Landscape, Turn());
    const TDevicePage usual = Page(portrait);
    if (!usual.IsKnown())
        return modes;

    // The options that can move the resolution: those with a choice whose
    // code sets it (the page header comes from nothing else).
    QList<TCandidate> candidates;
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
                candidates << TCandidate{option, defaultChoice};
        };
        for (int o = 0; o < group.num_options; ++o)
            consider(&group.options[o]);
        for (int s = 0; s < group.num_subgroups; ++s) {
            for (int o = 0; o < group.subgroups[s].num_options; ++o)
                consider(&group.subgroups[s].options[o]);
        }
    }

    long combinations = 1;
    for (const TCandidate &candidate : candidates)
        combinations = std::min(kMostCombinations + 1, combinations * candidate.Option->num_choices);
    const bool oneAtATime = combinations > kMostCombinations;

    // Every combination, the defaults first; each resolution keeps the
    // first combination that gives it with the fewest changes.
    struct TFound {
        TDeviceMode Mode;
        int Changes;
    };
    QList<TFound> found;
    QList<int> picked;
    for (const TCandidate &candidate : candidates)
        picked << candidate.DefaultChoice;
    auto tryPicked = [&] {
        TDeviceMode mode;
        int changes = 0;
        for (int i = 0; i < candidates.size(); ++i) {
            const ppd_option_t *option = candidates[i].Option;
            mode.Choices << qMakePair(QByteArray(option->keyword), QByteArray(option->choices[picked[i]].choice));
            changes += picked[i] != candidates[i].DefaultChoice;
        }
        mode.Portrait = Page(portrait + mode.Choices);
        if (!mode.Portrait.IsKnown())
            return;
        for (TFound &known : found) {
            if (known.Mode.Portrait.DpiX == mode.Portrait.DpiX && known.Mode.Portrait.DpiY == mode.Portrait.DpiY) {
                if (changes < known.Changes)
                    known = TFound{mode, changes};
                return;
            }
        }
        found << TFound{mode, changes};
    };
    tryPicked();
    if (oneAtATime) {
        for (int i = 0; i < candidates.size(); ++i) {
            for (int c = 0; c < candidates[i].Option->num_choices; ++c) {
                picked[i] = c;
                tryPicked();
            }
            picked[i] = candidates[i].DefaultChoice;
        }
    } else {
        for (QList<int> odometer(candidates.size(), 0);;) {
            picked = odometer;
            tryPicked();
            int i = 0;
            for (; i < odometer.size(); ++i) {
                if (++odometer[i] < candidates[i].Option->num_choices)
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
    std::stable_sort(found.begin() + 1, found.end(), [](const TFound &a, const TFound &b) {
        return a.Mode.Portrait.DpiX != b.Mode.Portrait.DpiX ? a.Mode.Portrait.DpiX < b.Mode.Portrait.DpiX
                                                            : a.Mode.Portrait.DpiY < b.Mode.Portrait.DpiY;
    });
    for (TFound &f : found) {
        f.Mode.Landscape = Page(landscape + f.Mode.Choices);
        if (f.Mode.Landscape.IsKnown())
            modes.Modes << f.Mode;
    }
    modes.PaperMissing = !modes.Modes.isEmpty() && !isPaper(modes.Modes.first().Portrait, TPaper::Letter);
    keepHeaders(modes, portrait, landscape);
    return modes;
}

TDeviceModes TPrinterDescription::OnPaper(const TDeviceModes &modes, TPaper paper) const
{
    TDeviceModes onPaper;
    onPaper.Described = modes.Described;
    onPaper.Input = modes.Input;
    const TJobOptions portrait = PinnedJobOptions(TOrientation::Portrait, TLandscapeTurn::Plus90, paper);
    const TJobOptions landscape = PinnedJobOptions(TOrientation::Landscape, Turn(), paper);
    for (const TDeviceMode &mode : modes.Modes) {
        TDeviceMode moved = mode;
        moved.Portrait = Page(portrait + mode.Choices);
        moved.Landscape = Page(landscape + mode.Choices);
        if (moved.Portrait.IsKnown() && moved.Landscape.IsKnown())
            onPaper.Modes << moved;
    }
    onPaper.PaperMissing = !onPaper.Modes.isEmpty() && !isPaper(onPaper.Modes.first().Portrait, paper);
    keepHeaders(onPaper, portrait, landscape);
    return onPaper;
}

QMap<TPaper, TDeviceModes> ReadDeviceModes(http_t *http, const char *queue, bool remote)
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
        if (Cups().cupsGetFd(http, resource.constData(), local.handle()) != HTTP_STATUS_OK)
            return {};
        path = local.fileName();
    } else {
        char fetched[1024] = "";
        time_t modified = 0;
        if (Cups().cupsGetPPD3(http, queue, &modified, fetched, sizeof fetched) != HTTP_STATUS_OK)
            return {};
        path = QFile::decodeName(fetched);
    }
    const QMap<TPaper, TDeviceModes> modes = DeviceModesOf(path);
    if (remote)
        QFile::remove(path);
    return modes;
}

QMap<TPaper, TDeviceModes> DeviceModesOf(const QString &path)
{
    QMap<TPaper, TDeviceModes> modes;
    if (auto description = TPrinterDescription::Open(path)) {
        const TDeviceModes letter = description->Modes({});
        for (TPaper paper : kPapers)
            modes.insert(paper, paper == TPaper::Letter ? letter : description->OnPaper(letter, paper));
    }
    return modes;
}

TJobOptions PinnedJobOptions(TOrientation orientation, TLandscapeTurn turn, TPaper paper)
{
    const char *const landscape = turn == TLandscapeTurn::Plus90 ? "4" : "5";
    return {
        {"media", PaperSize(paper).CupsMedia},
        // Actual size, whatever the queue's own default: fitting the page to
        // the printable area would scale the lines off the printer's dots.
        {"print-scaling", "none"},
        {"number-up", "1"},
        {"orientation-requested", orientation == TOrientation::Portrait ? "3" : landscape},
        {"mirror", "false"},
        {"page-border", "none"},
    };
}
