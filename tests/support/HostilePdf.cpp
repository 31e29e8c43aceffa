/*
 * Builds PDF bytes in memory: pdfOf numbers the given objects from 1, records each one's byte
 * offset and appends the cross-reference table and trailer pointing at them, while nestedFormsPdf
 * produces the objects of a one-page document whose content reaches the innermost form through a
 * chain of form XObjects and passes them to pdfOf.
 */
#include "HostilePdf.h"

QByteArray HostilePdf::pdfOf(const QList<QByteArray> &objects, qsizetype claimedObjects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the fixed free entry, so the table lists one more entry than there are objects;
    // each offset is padded to ten digits.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : std::as_const(offsets))
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // Any claimedObjects of zero or less falls back to the true count.
    const qsizetype size = claimedObjects > 0 ? claimedObjects : objects.size() + 1;
    pdf += "trailer\n<< /Size " + QByteArray::number(size) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref)
        + "\n%%EOF\n";
    return pdf;
}

QByteArray HostilePdf::nestedFormsPdf(int levels, int fan)
{
    QByteArray names;
    for (int level = 1; level <= levels; ++level)
        names += "/X" + QByteArray::number(level) + " " + QByteArray::number(5 + level) + " 0 R ";
    const QByteArray resources = "/Resources << /Font << /F1 5 0 R >> /XObject << " + names + ">> >>";
    const auto stream = [](const QByteArray &dictionary, const QByteArray &content) -> QByteArray {
        return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
            + "\nendstream";
    };
    QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + resources + " /Contents 4 0 R >>",
        stream(QByteArray(), "/X" + QByteArray::number(levels) + " Do"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    for (int level = 1; level <= levels; ++level) {
        // Level 1 shows the string fan times and each higher level invokes the one below fan
        // times, so levels 3 and fan 4 turn the page's single use of /X3 into 4 * 4 * 4 = 64 text
        // shows.
        const QByteArray content = level == 1
            ? QByteArray("BT /F1 12 Tf 72 720 Td " + QByteArray("(a) Tj ").repeated(fan) + "ET")
            : QByteArray("/X" + QByteArray::number(level - 1) + " Do ").repeated(fan);
        objects << stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] " + resources, content);
    }
    return pdfOf(objects);
}
