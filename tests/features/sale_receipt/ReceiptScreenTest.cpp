/*
 * Tests the receipt screen end to end through ReceiptHarness. Each test gets a fresh harness
 * serving the sample receipt, and the "receipt_paper_size" setting is cleared around it. The tests
 * cover the labels on the on-screen card, the static text formatter and PDF generator, and the
 * print, save, share and copy actions. The PDFs are examined with the external pdftotext and
 * pdfinfo tools, and the actions are observed through recording fakes or the real file dialog.
 * Helpers in the anonymous namespace read visible label texts, run those tools, and turn
 * pdftotext's bounding-box output into word boxes.
 */
#include "ReceiptHarness.h"

#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "support/FakeFileSaver.h"
#include "support/RecordingPrinting.h"
#include "support/RecordingUrlOpener.h"
#include "support/SystemDialogs.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>

#include <optional>
#include <utility>

namespace {

// The texts of the receipt card's labels, top to bottom.
QStringList cardTexts(ReceiptScreen *screen)
{
    // The shown view is whatever the screen currently displays; while loading or on error there is
    // no card and the result is empty.
    QWidget *card = screen->shownView()->findChild<QWidget *>(QStringLiteral("receiptCard"));
    if (!card)
        return {};
    // The card builds its labels top to bottom, each row's label before its value.
    QStringList texts;
    for (QLabel *label : card->findChildren<QLabel *>()) {
        // Rows hidden by their conditions are skipped, so a test can check that a row is absent
        // rather than merely empty.
        if (label->isVisibleTo(card))
            texts << label->text();
    }
    return texts;
}

// Gives the text after the first occurrence of the label. For example, [..., "Amount Paid:", "UGX
// 0"] gives "UGX 0". A missing label, or a label that is the last entry, gives an empty string.
QString valueAfter(const QStringList &texts, const QString &label)
{
    const qsizetype at = texts.indexOf(label);
    return at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QString();
}

ReceiptModel receiptModel(Json json = sampleReceipt())
{
    return ReceiptModel::fromJson(json);
}

// Blocks for at most QProcess's default 30 seconds and returns only standard output; a program
// that cannot start yields an empty string.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF of the receipt written to the folder; gives its path.
QString writePdf(const ReceiptModel &receipt, const QTemporaryDir &dir, const QString &name = QStringLiteral("r.pdf"))
{
    // If the file cannot be opened the path is still returned, and the tools later read nothing
    // from it.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ReceiptScreen::_generateReceiptPdf(receipt).toPdf());
    return path;
}

// Parses pdfinfo's "Page size: W x H pts" line; without a match the result is an invalid QSizeF.
QSizeF pdfPageSize(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

// Only the items array is replaced, each line with the same fixed values. The totals stay as in
// the sample, so only the number of lines changes between calls.
Json withLines(int count)
{
    Json receipt = sampleReceipt();
    Json lines = Json::array();
    for (int i = 0; i < count; ++i)
        lines.push_back(Json{{"product_id", "p1"}, {"product_name", "Rice"}, {"quantity", 1}, {"unit_price", 10.0},
                             {"subtotal", 10.0}, {"discount_amount", 0.0}, {"total_price", 10.0}});
    receipt["items"] = lines;
    return receipt;
}

// The sample receipt with texts too long for a line of the roll: a shop name
// of 40 letters, a long address, a product name of 60 letters, another of one
// word longer than a line, and a long customer name.
Json withLongTexts()
{
    Json receipt = sampleReceipt();
    receipt["shopName"] = "Kisenyi Corner Shop and General Supplies";
    receipt["shopAddress"] = "Plot 14, Nakivubo Place, Kisenyi Road, Kampala, Uganda";
    receipt["customerName"] = "Bartholomew Ssebunya-Nakamya, Kireka Trading Ltd";
    receipt["items"][0]["product_name"] = "Premium Long Grain Basmati Rice Imported Family Pack of 25kg";
    receipt["items"][1]["product_name"] = "Supercalifragilisticexpialidociouslavenderbarsoap";
    return receipt;
}

struct PdfWord
{
    QString text;
    QRectF box;
};

// The words of a one-page PDF with their boxes in points, and the page's size.
std::pair<QList<PdfWord>, QSizeF> pdfWords(const QString &pdf)
{
    // With -bbox and "-", pdftotext writes XHTML to standard output, with one word element per
    // word carrying its corner coordinates.
    const QString xhtml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    // Only the first page element is read; without one, the captures are empty and the size
    // becomes 0 by 0.
    const QRegularExpressionMatch size = page.match(xhtml);
    QList<PdfWord> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(xhtml)) {
        // The box runs from (xMin, yMin) to (xMax, yMax). Later lines on the page have larger y,
        // which the wrapping test relies on.
        words.append({match.captured(5), QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                                QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    return {words, QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble())};
}

// The box of the first word with the text; with `line`, of the first one on
// the same line as that box.
std::optional<QRectF> boxOf(const QList<PdfWord> &words, const QString &text, const std::optional<QRectF> &line = {})
{
    for (const PdfWord &word : words) {
        // "Same line" means the word's vertical centre lies within half the line box's height of
        // that box's centre. For a line box from y 100 to 110 (centre 105), a word centred at 108
        // matches (3 < 5) and one centred at 112 does not.
        if (word.text == text && (!line || qAbs(word.box.center().y() - line->center().y()) < line->height() / 2))
            return word.box;
    }
    return std::nullopt;
}

} // namespace

// Qt test class whose private slots run in declaration order, with init and cleanup around each
// one.
class ReceiptScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ReceiptHarness> h;

    // Null when the window shows no snack bar.
    SnackBar *snackBar() { return SnackBar::current(h->window.get()); }

    // Gives the first open overlay that is an AppDialog, or null; `choose` uses it to see the
    // print options both appear and go away.
    AppDialog *printOptions()
    {
        for (ModalOverlay *overlay : ModalOverlay::openOverlays(h->window.get())) {
            if (auto *dialog = qobject_cast<AppDialog *>(overlay))
                return dialog;
        }
        return nullptr;
    }

    // Presses "Print Receipt" and then the option with the title.
    void choose(ReceiptScreen *screen, const QString &option)
    {
        // The option is matched by its accessible name. The helper returns only after the dialog
        // has closed, so callers then observe the screen's reaction rather than the dialog.
        QTest::mouseClick(screen->shownView()->findChild<CustomButton *>(QStringLiteral("printButton")), Qt::LeftButton);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = printOptions()));
        for (QToolButton *entry : dialog->findChildren<QToolButton *>(QStringLiteral("printOption"))) {
            if (entry->accessibleName() == option) {
                QTest::mouseClick(entry, Qt::LeftButton);
                QTRY_VERIFY(!printOptions());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no option ") + option));
    }

private Q_SLOTS:
    void init()
    {
        // Removed before the harness is built, so every test starts with no paper preference.
        QSettings().remove(QStringLiteral("receipt_paper_size"));
        h = std::make_unique<ReceiptHarness>();
        h->serve(sampleReceipt());
    }

    void cleanup()
    {
        // The harness goes first so its globals are restored; the setting is removed again so a
        // preference set by one test does not reach the next.
        h.reset();
        QSettings().remove(QStringLiteral("receipt_paper_size"));
    }

    void theCardShowsTheReceiptInOrder()
    {
        ReceiptScreen *screen = h->open();
        QVERIFY(screen);
        const QStringList texts = cardTexts(screen);
        // Worked through the sample: the shop name is upper-cased and 14:05 becomes "02:05 PM".
        // "mobile" reads "Mobile Money", Soap's line shows 10% of 2,000 as "-UGX 200", and the
        // notes are trimmed. No tax row appears because taxAmount is 0.
        const QStringList expected{
            "CORNER SHOP", "Plot 4, Kampala", "Tel: 0700 123456",
            "Receipt No:", "INV-0001", "Date:", "Mar 15, 2026 02:05 PM", "Cashier:", "Ann Lee",
            "Customer:", "Bob", "Items",
            "Rice 1kg", "UGX 7,500", "3 x UGX 2,500",
            "Soap", "UGX 1,800", "2 x UGX 1,000", "Discount: -UGX 200",
            "Subtotal:", "UGX 9,500", "Discount:", "-UGX 200", "TOTAL:", "UGX 9,300",
            "Payment Method:", "Mobile Money", "Amount Paid:", "UGX 10,000", "Change:", "UGX 700",
            "Note:", "Deliver by noon", "Come again!"};
        QCOMPARE(texts, expected);
        bool heading = false;
        // The heading lies outside the card, so the whole shown view is searched.
        for (QLabel *label : screen->shownView()->findChildren<QLabel *>())
            heading = heading || label->text() == QStringLiteral("Payment Successful!");
        QVERIFY(heading);
    }

    void rowsFollowTheirConditions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        // Each row sets one amount to zero or below, and the matching label must then be missing
        // from the card.
        QTest::newRow("no discount") << "totalDiscount" << 0.0 << "Discount:";
        QTest::newRow("negative discount") << "totalDiscount" << -5.0 << "Discount:";
        QTest::newRow("no tax") << "taxAmount" << 0.0 << "Tax:";
        QTest::newRow("no change") << "change" << 0.0 << "Change:";
        QTest::newRow("negative change") << "change" << -100.0 << "Change:";
    }

    void rowsFollowTheirConditions()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QString, label);
        Json receipt = sampleReceipt();
        receipt[key.toStdString()] = value;
        // Amount paid is zero in every row, to show that a zero here still keeps its row, as "UGX
        // 0".
        receipt["amountPaid"] = 0.0;
        h->serve(receipt);
        const QStringList texts = cardTexts(h->open());
        QVERIFY2(!texts.contains(label), qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(valueAfter(texts, QStringLiteral("Amount Paid:")), QStringLiteral("UGX 0"));
    }

    void emptyTextsKeepTheirRowsOnScreenOnly()
    {
        Json receipt = sampleReceipt();
        // On screen an empty phone still gives "Tel: " and an empty customer keeps its "Customer:"
        // row. The text form and the PDF drop both.
        receipt["shopPhone"] = "";
        receipt["customerName"] = "";
        receipt["items"] = Json::array();
        h->serve(receipt);
        const QStringList texts = cardTexts(h->open());
        QVERIFY(texts.contains(QStringLiteral("Tel: ")));
        QVERIFY(texts.contains(QStringLiteral("Customer:")));
        // No items: the heading, then the totals.
        QCOMPARE(texts.at(texts.indexOf(QStringLiteral("Items")) + 1), QStringLiteral("Subtotal:"));

        const QString text = ReceiptScreen::_formatReceiptAsText(receiptModel(receipt));
        QVERIFY(!text.contains(QStringLiteral("Tel: ")));
        QVERIFY(!text.contains(QStringLiteral("Customer: ")));
        QTemporaryDir dir;
        const QString pdfText = run(QStringLiteral("pdftotext"), {writePdf(receiptModel(receipt), dir), QStringLiteral("-")});
        // Finding "Cashier:" shows that the PDF was written and read, so the missing labels below
        // are not just an empty extraction.
        QVERIFY2(pdfText.contains(QStringLiteral("Cashier:")), qPrintable(pdfText));
        QVERIFY(!pdfText.contains(QStringLiteral("Tel:")));
        QVERIFY(!pdfText.contains(QStringLiteral("Customer:")));
    }

    void theFooterFallsBackOnlyWhenAbsent()
    {
        // An absent footerMessage falls back to the default text; an empty string is kept and
        // shows an empty footer.
        Json receipt = sampleReceipt();
        receipt.erase("footerMessage");
        h->serve(receipt);
        ReceiptScreen *screen = h->open();
        QCOMPARE(screen->shownView()->findChild<QLabel *>(QStringLiteral("receiptFooter"))->text(),
                 QStringLiteral("Thank you for your patronage!\nPowered by Tesoka POS"));

        receipt["footerMessage"] = "";
        h->serve(receipt);
        screen = h->open();
        // Invalidating forces a reload with the newly served reply; the page is then read again
        // from the router rather than reusing the earlier pointer.
        h->container.read(receiptProvider, QStringLiteral("s1")).invalidate();
        QTRY_VERIFY(!h->container.read(receiptProvider, QStringLiteral("s1")).value().isLoading());
        screen = qobject_cast<ReceiptScreen *>(h->router->currentPage());
        QCOMPARE(screen->shownView()->findChild<QLabel *>(QStringLiteral("receiptFooter"))->text(), QString());
    }

    void copyWaitsForTheReceipt()
    {
        h->backend.clearScripts();
        // A held reply keeps the receipt loading, and pressing copy then must leave the clipboard
        // at "before" and show no snack bar.
        h->backend.scriptAlways(QStringLiteral("GET"), ReceiptHarness::receiptPath, BackendReply::hold());
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ReceiptScreen *screen = h->open(false);
        QVERIFY(screen);
        QTest::mouseClick(screen->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!snackBar());
        // Releases the held request so it is answered before cleanup tears the harness down.
        h->backend.releaseHeldRequests();
    }

    void copyPutsTheTextReceiptOnTheClipboard()
    {
        ReceiptScreen *screen = h->open();
        QTest::mouseClick(screen->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), ReceiptScreen::_formatReceiptAsText(receiptModel()));
        QVERIFY(snackBar());
        QCOMPARE(snackBar()->text(), QStringLiteral("Receipt copied to clipboard"));
    }

    void aFailedLoadShowsItsOwnTextAndRetries()
    {
        // A 404 shows the error view; the reply is then replaced, so the retry loads the receipt
        // with exactly one more GET.
        h->serve(Json{{"detail", "Not found."}}, 404);
        ReceiptScreen *screen = h->open();
        auto *error = qobject_cast<ErrorView *>(screen->shownView());
        QVERIFY(error);
        QCOMPARE(error->title(), QStringLiteral("Failed to load receipt"));
        QVERIFY(!error->message().isEmpty());
        QCOMPARE(error->retryButton()->text(), QStringLiteral("Retry"));

        h->serve(sampleReceipt());
        const int before = h->receiptLoads();
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->shownView()->findChild<QWidget *>(QStringLiteral("receiptCard")));
        QCOMPARE(h->receiptLoads(), before + 1);
    }

    void closeAndNewSaleGoToTheTill()
    {
        ReceiptScreen *screen = h->open();
        // Both "New Sale" and the app bar's back button lead to "/sale". The second `open`
        // rebuilds the router because the first press navigated away.
        QTest::mouseClick(screen->shownView()->findChild<CustomButton *>(QStringLiteral("newSaleButton")), Qt::LeftButton);
        QCOMPARE(h->router->location(), QStringLiteral("/sale"));
        screen = h->open();
        QTest::mouseClick(screen->appBar()->backButton(), Qt::LeftButton);
        QCOMPARE(h->router->location(), QStringLiteral("/sale"));
    }

    void theTextReceiptMatchesTheReference()
    {
        // QFINDTESTDATA finds the reference file beside the test sources; the comparison is exact,
        // whitespace included.
        QFile reference(QFINDTESTDATA("sample_receipt.txt"));
        QVERIFY(reference.open(QIODevice::ReadOnly));
        QCOMPARE(ReceiptScreen::_formatReceiptAsText(receiptModel()), QString::fromUtf8(reference.readAll()));
    }

    void theTextEndsWithThanksWhateverTheFooter()
    {
        Json receipt = sampleReceipt();
        // The text form ignores footerMessage entirely and ends with the thanks line and a rule of
        // 40 '='. Notes made only of spaces give no "Note:" line.
        receipt["footerMessage"] = "Offline receipt — pending sync";
        receipt["notes"] = "   ";
        const QString text = ReceiptScreen::_formatReceiptAsText(receiptModel(receipt));
        QVERIFY(text.endsWith(QStringLiteral("Thank you for your business!\n") + QString(40, QLatin1Char('=')) + '\n'));
        QVERIFY(!text.contains(QStringLiteral("Offline")));
        QVERIFY(!text.contains(QStringLiteral("Note:")));
    }

    void thePdfIsOneRollPageAsTallAsItsContent()
    {
        QTemporaryDir dir;
        const QSizeF few = pdfPageSize(writePdf(receiptModel(withLines(3)), dir, QStringLiteral("few.pdf")));
        const QSizeF many = pdfPageSize(writePdf(receiptModel(withLines(30)), dir, QStringLiteral("many.pdf")));
        // Widths are compared in hundredths of a point: 80 mm is 80 / 25.4 × 72 ≈ 226.77 pt, so
        // 22677. The 27 extra lines must add more than 27 × 20 = 540 pt of height.
        QCOMPARE(qRound(few.width() * 100), 22677);
        QCOMPARE(qRound(many.width() * 100), 22677);
        QVERIFY2(many.height() > few.height() + 27 * 20, qPrintable(QStringLiteral("%1 %2").arg(few.height()).arg(many.height())));
    }

    void thePdfHasTheRowsInOrderAndNoNotes()
    {
        Json receipt = sampleReceipt();
        // Unlike the text form, the PDF prints the footer message, even this one, and leaves the
        // notes out.
        receipt["footerMessage"] = "Offline receipt — pending sync";
        QTemporaryDir dir;
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), writePdf(receiptModel(receipt), dir), QStringLiteral("-")});
        const QStringList order{"CORNER SHOP", "Plot 4, Kampala", "Tel: 0700 123456", "Receipt No:", "INV-0001",
                                "Date:", "Cashier:", "Ann Lee", "Customer:", "Bob", "ITEMS", "Rice 1kg", "UGX 7,500",
                                "3 x UGX 2,500", "Soap", "Discount: -UGX 200", "Subtotal:", "UGX 9,500", "Discount:",
                                "TOTAL:", "UGX 9,300", "Payment Method:", "Mobile Money", "Amount Paid:", "UGX 10,000",
                                "Change:", "UGX 700", "Offline receipt — pending sync"};
        qsizetype at = 0;
        for (const QString &part : order) {
            // Each search starts after the previous match. So the summary "Discount:" must appear
            // after "Subtotal:" and cannot be satisfied again by Soap's "Discount: -UGX 200" line.
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" in ") + text));
            at = found + part.size();
        }
        // Nothing may follow the footer.
        QCOMPARE(text.mid(at).trimmed(), QString());
        QVERIFY(!text.contains(QStringLiteral("Deliver")));
    }

    void longTextsPrintWholeOnFurtherLines_data()
    {
        QTest::addColumn<QString>("text");
        // The shop name is printed upper-cased; the footer row checks that wrapping pushed nothing
        // off the end.
        QTest::newRow("shop name") << "KISENYI CORNER SHOP AND GENERAL SUPPLIES";
        QTest::newRow("address") << "Plot 14, Nakivubo Place, Kisenyi Road, Kampala, Uganda";
        QTest::newRow("customer") << "Bartholomew Ssebunya-Nakamya, Kireka Trading Ltd";
        QTest::newRow("product") << "Premium Long Grain Basmati Rice Imported Family Pack of 25kg";
        QTest::newRow("one long word") << "Supercalifragilisticexpialidociouslavenderbarsoap";
        QTest::newRow("footer below it all") << "Come again!";
    }

    void longTextsPrintWholeOnFurtherLines()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        // In painting order, with the line breaks and spaces taken out.
        QString painted = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-raw"), writePdf(receiptModel(withLongTexts()), dir), QStringLiteral("-")});
        // Removing all whitespace makes wrap points irrelevant, so the expected text has its
        // spaces removed too. The absence of U+2026 shows that nothing was cut short with an
        // ellipsis.
        painted.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(painted.contains(text.remove(QLatin1Char(' '))), qPrintable(painted));
        QVERIFY(!painted.contains(QChar(0x2026)));
    }

    void aWrappedNameKeepsItsAmountOnItsFirstLineAndOverlapsNothing()
    {
        QTemporaryDir dir;
        const auto [words, page] = pdfWords(writePdf(receiptModel(withLongTexts()), dir));
        // The amount must sit on the first line of the wrapped product name. Each word of the name
        // must lie left of the currency, and the last word must lie below the first line.
        const std::optional<QRectF> first = boxOf(words, QStringLiteral("Premium"));
        QVERIFY(first);
        const std::optional<QRectF> amount = boxOf(words, QStringLiteral("7,500"), first);
        const std::optional<QRectF> currency = boxOf(words, QStringLiteral("UGX"), first);
        QVERIFY2(amount && currency, "the amount is not on the first line of the name");
        qreal lastTop = first->top();
        const QString name = QStringLiteral("Premium Long Grain Basmati Rice Imported Family Pack of 25kg");
        for (const QString &part : name.split(QLatin1Char(' '))) {
            const std::optional<QRectF> box = boxOf(words, part);
            QVERIFY2(box, qPrintable(part));
            QVERIFY2(box->right() < currency->left(), qPrintable(part));
            lastTop = box->top();
        }
        QVERIFY2(lastTop > first->bottom(), "the name did not wrap");

        // A word's box spans the font's whole ascent and descent, taller than
        // a line of the roll; the middle of one must meet no other.
        const auto middle = [](const QRectF &box) {
            // Shrinks a box by 0.5 pt on each side and by 15% of its height at top and bottom; a
            // 10 pt tall box keeps its middle 7 pt.
            return box.adjusted(0.5, 0.15 * box.height(), -0.5, -0.15 * box.height());
        };
        const QRectF inside(QPointF(0, 0), page);
        for (qsizetype i = 0; i < words.size(); ++i) {
            QVERIFY2(inside.contains(words.at(i).box), qPrintable(words.at(i).text));
            for (qsizetype j = i + 1; j < words.size(); ++j)
                QVERIFY2(!middle(words.at(i).box).intersects(middle(words.at(j).box)),
                         qPrintable(words.at(i).text + QStringLiteral(" / ") + words.at(j).text));
        }
    }

    void printingPicksThePaperFromThePreference_data()
    {
        QTest::addColumn<QVariant>("preference");
        QTest::addColumn<int>("paperWidthMm");
        // With no setting or an unknown value the paper is 80 mm; "58mm" gives a paper width that
        // rounds to 57 mm. The page size stays 80 mm wide in every row.
        QTest::newRow("none") << QVariant() << 80;
        QTest::newRow("80mm") << QVariant(QStringLiteral("80mm")) << 80;
        QTest::newRow("other") << QVariant(QStringLiteral("x")) << 80;
        QTest::newRow("58mm") << QVariant(QStringLiteral("58mm")) << 57;
    }

    void printingPicksThePaperFromThePreference()
    {
        QFETCH(QVariant, preference);
        QFETCH(int, paperWidthMm);
        // An invalid variant leaves the setting unset, which is the "none" row.
        if (preference.isValid())
            QSettings().setValue(QStringLiteral("receipt_paper_size"), preference);
        // `documents` gathers what the screen hands to printing while this object exists.
        RecordingPrinting printing;
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Print Receipt"));
        QTRY_COMPARE(printing.documents.size(), 1);
        const PrintDocument &document = printing.documents.first();
        QCOMPARE(document.jobName, QStringLiteral("Receipt_INV-0001"));
        QCOMPARE(qRound(document.pageSize.size(QPageSize::Millimeter).width()), 80);
        QVERIFY(document.paperSize);
        QCOMPARE(qRound(document.paperSize->size(QPageSize::Millimeter).width()), paperWidthMm);
        QTRY_VERIFY(snackBar());
        QCOMPARE(snackBar()->text(), QStringLiteral("Receipt sent to printer"));
    }

    void aCancelledPrintSaysNothingAndAFailureSaysWhy()
    {
        RecordingPrinting printing;
        printing.outcome = Printing::Outcome::cancelled;
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Print Receipt"));
        QTRY_COMPARE(printing.documents.size(), 1);
        // Lets any queued reaction to the cancel run before the check that no snack bar appeared.
        QCoreApplication::processEvents();
        QVERIFY(!snackBar());

        printing.failure = QStringLiteral("The printer could not be started");
        choose(screen, QStringLiteral("Print Receipt"));
        QTRY_VERIFY(snackBar());
        QVERIFY2(snackBar()->text().startsWith(QStringLiteral("Print failed: ")), qPrintable(snackBar()->text()));
        QVERIFY(snackBar()->text().contains(printing.failure));
    }

    void savingProposesASafeFileName_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fileName");
        // Slashes become underscores and dots are kept, so "../x" gives "Receipt_.._x.pdf".
        QTest::newRow("plain") << "INV-0001" << "Receipt_INV-0001.pdf";
        QTest::newRow("slashes") << "INV/2026/001" << "Receipt_INV_2026_001.pdf";
        QTest::newRow("parent") << "../x" << "Receipt_.._x.pdf";
    }

    void savingProposesASafeFileName()
    {
        QFETCH(QString, number);
        QFETCH(QString, fileName);
        Json receipt = sampleReceipt();
        receipt["receiptNumber"] = number.toStdString();
        h->serve(receipt);
        FakeFileSaver saver;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
        // The saver answers the dialog with this path; the file written there must be an 80 mm
        // wide PDF.
        saver.answers = {path};
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Save & Share PDF"));
        QTRY_COMPARE(saver.asked.size(), 1);
        QCOMPARE(saver.asked.first().fileName, fileName);
        QTRY_VERIFY(QFile::exists(path));
        QTRY_COMPARE(qRound(pdfPageSize(path).width() * 100), 22677);
    }

    void cancellingTheSaveWritesNothing()
    {
        // `answers` is left empty: the test expects no file in the folder and no snack bar.
        FakeFileSaver saver;
        QTemporaryDir dir;
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Save & Share PDF"));
        QTRY_COMPARE(saver.asked.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!snackBar());
    }

    void savingThroughTheSaveDialogWritesTheReceipt()
    {
        // No FakeFileSaver here, so the real file dialog is found and filled in through
        // system_dialogs.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Receipt_INV-0001.pdf"));
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Save & Share PDF"));
        QPointer<QFileDialog> dialog;
        QTRY_VERIFY((dialog = system_dialogs::shown<QFileDialog>()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Receipt"));
        QCOMPARE(system_dialogs::fileName(dialog), QStringLiteral("Receipt_INV-0001.pdf"));
        system_dialogs::chooseFile(dialog, path);
        QTRY_VERIFY(QFile::exists(path));
        QTRY_VERIFY(!dialog);
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        for (const QString &line : QStringList{"CORNER SHOP", "Receipt No:", "INV-0001", "Rice 1kg", "TOTAL:", "UGX 9,300"})
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" in ") + text));
        // A successful save through the dialog shows no snack bar.
        QVERIFY(!snackBar());
    }

    void aSaveThatCannotBeWrittenSaysWhy()
    {
        FakeFileSaver saver;
        QTemporaryDir dir;
        // The folder "missing" does not exist, so writing fails and the snack bar reports why.
        saver.answers = {dir.filePath(QStringLiteral("missing/r.pdf"))};
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Save & Share PDF"));
        QTRY_VERIFY(snackBar());
        QVERIFY2(snackBar()->text().startsWith(QStringLiteral("PDF generation failed: ")), qPrintable(snackBar()->text()));
    }

    void sharingOpensOneMailMessage()
    {
        RecordingUrlOpener opener;
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Share as Text"));
        QTRY_COMPARE(opener.opened.size(), 1);
        const QUrl link = opener.opened.first();
        // One mailto link: the subject carries the receipt number and the decoded body equals the
        // text form.
        QCOMPARE(link.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(link);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Receipt INV-0001"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 ReceiptScreen::_formatReceiptAsText(receiptModel()));
    }

    void theCopyOptionCopiesTheText()
    {
        // Clearing first keeps text left over from an earlier test from passing the comparison.
        QApplication::clipboard()->clear();
        ReceiptScreen *screen = h->open();
        choose(screen, QStringLiteral("Copy to Clipboard"));
        // The dialog's answer reaches the screen after the dialog has closed.
        QTRY_COMPARE(QApplication::clipboard()->text(), ReceiptScreen::_formatReceiptAsText(receiptModel()));
        QCOMPARE(snackBar()->text(), QStringLiteral("Receipt copied to clipboard"));
    }
};

// Registers the test class with the shared runner; the moc include is needed because a Q_OBJECT
// class is declared in this .cpp.
TESOKA_TEST(ReceiptScreenTest);
#include "ReceiptScreenTest.moc"
