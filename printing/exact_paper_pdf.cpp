#include "exact_paper_pdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>

namespace {

// Five decimals: a hundred-thousandth of a point, far below any dot.
QPDFObjectHandle number(double value)
{
    return QPDFObjectHandle::newReal(value, 5);
}

QPDFObjectHandle box(QSizeF paper)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    array.appendItem(QPDFObjectHandle::newInteger(0));
    array.appendItem(QPDFObjectHandle::newInteger(0));
    array.appendItem(number(paper.width()));
    array.appendItem(number(paper.height()));
    return array;
}

} // namespace

QByteArray withExactPaper(const QByteArray &pdf, QSizeF paper)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("grating", pdf.constData(), size_t(pdf.size()));
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(document).getAllPages()) {
            QPDFObjectHandle object = page.getObjectHandle();
            const QPDFObjectHandle::Rectangle written = page.getMediaBox().getArrayAsRectangle();
            // Qt's content starts by turning y down from the top of the
            // page it wrote; the new top is this much higher or lower.
            const double rise = paper.height() - (written.ury - written.lly);
            char shift[64];
            std::snprintf(shift, sizeof shift, "q 1 0 0 1 %.6f %.6f cm\n", -written.llx, rise - written.lly);
            page.addPageContents(QPDFObjectHandle::newStream(&document, shift), true);
            page.addPageContents(QPDFObjectHandle::newStream(&document, "\nQ\n"), false);
            object.replaceKey("/MediaBox", box(paper));
            // The box every reader clips to and pdftopdf places by.
            object.replaceKey("/CropBox", box(paper));
        }
        QPDFWriter writer(document);
        writer.setOutputMemory();
        // Qt's streams are already compressed: kept as they are.
        writer.setDecodeLevel(qpdf_dl_none);
        // The same drawing gives the same bytes.
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(written->getBuffer()), qsizetype(written->getSize()));
    } catch (const std::exception &) {
        return {};
    }
}
