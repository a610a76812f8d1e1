#include "exact_paper_pdf.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Five decimals: a hundred-thousandth of a point, far below any dot.
QByteArray number(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 5);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray box(QSizeF paper)
{
    return "[0 0 " + number(paper.width()) + ' ' + number(paper.height()) + ']';
}

// The whole number written at `at` up to the end of its line; -1 where
// there is none.
qint64 numberAt(const QByteArray &text, qsizetype at, qsizetype *lineEnd = nullptr)
{
    const qsizetype end = text.indexOf('\n', at);
    if (at < 0 || end < 0)
        return -1;
    bool ok = false;
    const qint64 value = text.mid(at, end - at).trimmed().toLongLong(&ok);
    if (lineEnd)
        *lineEnd = end;
    return ok ? value : -1;
}

struct Written {
    qint64 number = 0;
    qsizetype start = 0;
    qsizetype end = 0; // where the next object, or the table, starts
};

QByteArray stream(qint64 object, const QByteArray &content)
{
    return QByteArray::number(object) + " 0 obj\n<<\n/Length " + QByteArray::number(content.size())
        + "\n>>\nstream\n" + content + "\nendstream\nendobj\n";
}

} // namespace

// Qt's engine writes one classic cross-reference table, each object once,
// and every page as a dictionary of its own with one content stream: the
// pages are written again with the exact boxes and their content between
// a shift and its end, two small streams of their own, and the table
// written anew. What is drawn is kept byte for byte.
QByteArray withExactPaper(const QByteArray &pdf, QSizeF paper)
{
    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    const qint64 tableAt = startxref < 0 ? -1 : numberAt(pdf, startxref + 10);
    if (tableAt <= 0 || tableAt >= startxref || !pdf.mid(tableAt).startsWith("xref\n0 "))
        return {};
    qsizetype entriesAt = 0;
    const qint64 count = numberAt(pdf, tableAt + 7, &entriesAt);
    ++entriesAt;
    constexpr int kEntry = 20;
    const qsizetype trailerAt = entriesAt + count * kEntry;
    if (count < 2 || trailerAt > startxref || !pdf.mid(trailerAt).startsWith("trailer\n"))
        return {};

    QList<Written> objects;
    for (qint64 i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(entriesAt + i * kEntry, kEntry);
        if (entry.at(17) != 'n')
            continue;
        bool ok = false;
        const qint64 offset = entry.left(10).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= tableAt)
            return {};
        objects.append({i, qsizetype(offset), 0});
    }
    std::sort(objects.begin(), objects.end(), [](const Written &a, const Written &b) { return a.start < b.start; });
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects[i].end = i + 1 < objects.size() ? objects[i + 1].start : qsizetype(tableAt);

    QByteArray out = pdf.left(objects.isEmpty() ? 0 : objects.first().start);
    QList<qint64> offsets(count, 0);
    qint64 next = count;
    QByteArray added;
    QList<QPair<qint64, qint64>> addedAt; // object, offset within `added`
    const qint64 end = next++;
    bool pages = false;
    for (const Written &object : objects) {
        QByteArray body = pdf.mid(object.start, object.end - object.start);
        offsets[object.number] = out.size();
        if (!body.startsWith(QByteArray::number(object.number) + " 0 obj\n"))
            return {};
        if (body.contains("/Type /Page\n")) {
            const qsizetype mediaAt = body.indexOf("/MediaBox [");
            const qsizetype mediaEnd = mediaAt < 0 ? -1 : body.indexOf(']', mediaAt);
            const qsizetype contentsAt = body.indexOf("/Contents ");
            const qsizetype contentsEnd = contentsAt < 0 ? -1 : body.indexOf('\n', contentsAt);
            if (mediaEnd < 0 || contentsEnd < 0)
                return {};
            const QList<QByteArray> corners = body.mid(mediaAt + 11, mediaEnd - mediaAt - 11).simplified().split(' ');
            const QByteArray contents = body.mid(contentsAt + 10, contentsEnd - contentsAt - 10).trimmed();
            if (corners.size() != 4 || !contents.endsWith(" 0 R") || contents.contains('['))
                return {};
            double written[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                written[i] = corners[i].toDouble(&ok);
                if (!ok)
                    return {};
            }
            // Qt's content starts by turning y down from the top of the
            // page it wrote; the new top is this much higher or lower.
            const double rise = paper.height() - (written[3] - written[1]);
            char shift[64];
            std::snprintf(shift, sizeof shift, "q 1 0 0 1 %.6f %.6f cm", -written[0], rise - written[1]);
            const qint64 start = next++;
            addedAt.append({start, added.size()});
            added += stream(start, shift);
            const QByteArray newContents = "/Contents [" + QByteArray::number(start) + " 0 R " + contents + ' '
                + QByteArray::number(end) + " 0 R]";
            // The box every reader clips to and pdftopdf places by, too.
            const QByteArray boxes = "/MediaBox " + box(paper) + "\n/CropBox " + box(paper);
            // The later one first, so the earlier one's place still holds.
            if (contentsAt > mediaAt) {
                body.replace(contentsAt, contentsEnd - contentsAt, newContents);
                body.replace(mediaAt, mediaEnd + 1 - mediaAt, boxes);
            } else {
                body.replace(mediaAt, mediaEnd + 1 - mediaAt, boxes);
                body.replace(contentsAt, contentsEnd - contentsAt, newContents);
            }
            pages = true;
        }
        out += body;
    }
    if (!pages)
        return {};
    addedAt.append({end, added.size()});
    added += stream(end, "Q");
    const qsizetype addedStart = out.size();
    out += added;
    offsets.resize(next);
    for (const auto &[object, at] : addedAt)
        offsets[object] = addedStart + at;

    // The table anew, and the trailer with the new count.
    QByteArray trailer = pdf.mid(trailerAt, startxref - trailerAt);
    const qsizetype sizeAt = trailer.indexOf("/Size ");
    if (sizeAt < 0)
        return {};
    qsizetype sizeEnd = sizeAt + 6;
    while (sizeEnd < trailer.size() && (trailer.at(sizeEnd) == ' ' || std::isdigit(uchar(trailer.at(sizeEnd)))))
        ++sizeEnd;
    trailer.replace(sizeAt, sizeEnd - sizeAt, "/Size " + QByteArray::number(next) + ' ');
    const qsizetype newTableAt = out.size();
    out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    char entry[kEntry + 1];
    for (qint64 i = 1; i < next; ++i) {
        if (offsets[i] > 0)
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets[i]));
        else
            std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
        out += QByteArray(entry, kEntry);
    }
    out += trailer + "startxref\n" + QByteArray::number(newTableAt) + "\n%%EOF\n";
    return out;
}
