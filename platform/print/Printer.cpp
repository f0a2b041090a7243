#include "platform/print/Printer.h"

#include "platform/forms/InnerEventLoop.h"

#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace printing {

namespace {

// The system printer: the print dialog, then lines laid out from the top of the page down,
// a new page when the next line would not fit.
class QtPrinter : public Printer {
public:
    QtPrinter() = default;
    // Prints into the PDF file `pdfFile` instead of asking for a printer.
    explicit QtPrinter(const QString& pdfFile) : m_pdfFile(pdfFile) {}

    bool begin(const QString& documentName) override {
        endDoc();
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (m_chosen) {
            // The printer and page chosen in the setup.
            m_printer->setPrinterName(m_chosen->printerName());
            m_printer->setPageLayout(m_chosen->pageLayout());
        }
        m_printer->setDocName(documentName);
        if (!chosen() || !m_painter.begin(m_printer.get())) {
            m_printer.reset();
            return false;
        }
        m_painter.setFont(m_font);
        m_y = 0;
        m_pageHasLines = false;
        return true;
    }

    bool setup() override {
        if (!m_chosen) m_chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPageSetupDialog dialog(m_chosen.get());
        const forms::InnerEventLoop inner;
        return dialog.exec() == QDialog::Accepted;
    }

    void setFont(const QFont& font) override {
        m_font = font;
        if (m_painter.isActive()) m_painter.setFont(font);
    }

    void printLine(const QString& text) override {
        if (!m_painter.isActive()) return; // no printer was chosen
        const QFontMetricsF metrics(m_painter.font(), m_printer.get());
        const qreal pageHeight = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
        if (m_pageHasLines && m_y + metrics.lineSpacing() > pageHeight) startPage();
        m_painter.drawText(QPointF(0, m_y + metrics.ascent()), text);
        m_y += metrics.lineSpacing();
        m_pageHasLines = true;
    }

    void newPage() override {
        if (m_painter.isActive()) startPage();
    }

    void endDoc() override {
        if (m_painter.isActive()) m_painter.end();
        m_printer.reset();
    }

    ~QtPrinter() override { endDoc(); }

private:
    // The print dialog's answer, or the PDF file given.
    bool chosen() {
        if (!m_pdfFile.isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(m_pdfFile);
            return true;
        }
        QPrintDialog dialog(m_printer.get());
        const forms::InnerEventLoop inner;
        return dialog.exec() == QDialog::Accepted;
    }

    void startPage() {
        m_printer->newPage();
        m_y = 0;
        m_pageHasLines = false;
    }

    QString m_pdfFile;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrinter> m_chosen; // the setup's printer and page, for the next print
    QPainter m_painter;
    QFont m_font;
    qreal m_y = 0;
    bool m_pageHasLines = false;
};

std::unique_ptr<Printer>& installed() {
    static std::unique_ptr<Printer> current;
    return current;
}

} // namespace

Printer& printer() {
    if (!installed()) installed() = std::make_unique<QtPrinter>();
    return *installed();
}

std::unique_ptr<Printer> pdfPrinter(const QString& fileName) {
    return std::make_unique<QtPrinter>(fileName);
}

void installPrinter(std::unique_ptr<Printer> replacement) {
    installed() = std::move(replacement);
}

bool RecordingPrinter::begin(const QString& name) {
    documentName = name;
    if (!acceptBegin) return false;
    pages.assign(1, Page{});
    ended = false;
    return true;
}

void RecordingPrinter::printLine(const QString& text) {
    if (pages.empty()) pages.push_back({});
    pages.back().lines << text;
}

} // namespace printing
