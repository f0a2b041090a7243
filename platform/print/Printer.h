#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace printing {

// The system printer as the programs use it: a font, lines of text, new pages, end of document.
class Printer {
public:
    virtual ~Printer() = default;
    // Asks for the printer (the print dialog for users). False when the user cancels.
    virtual bool begin(const QString& documentName) = 0;
    // The printer setup: which printer and page the next print uses. False when the user cancels.
    virtual bool setup() = 0;
    virtual void setFont(const QFont& font) = 0;
    virtual void printLine(const QString& text) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
};

// The program's one printer; QPrinter behind the print dialog unless a test installed another.
Printer& printer();
void installPrinter(std::unique_ptr<Printer> replacement);

// The system printer with a PDF file for its paper: `begin` asks nothing and every document goes to
// `fileName`, page for page as a printer would print it. For tests, installed like any printer.
std::unique_ptr<Printer> pdfPrinter(const QString& fileName);

// A printer for tests: records what was printed, page by page.
class RecordingPrinter : public Printer {
public:
    struct Page {
        QStringList lines;
    };
    bool begin(const QString& documentName) override;
    bool setup() override {
        ++setups;
        return acceptBegin;
    }
    void setFont(const QFont& font) override { fonts.push_back(font); }
    void printLine(const QString& text) override;
    void newPage() override { pages.push_back({}); }
    void endDoc() override { ended = true; }

    QString documentName;
    std::vector<QFont> fonts;
    std::vector<Page> pages;
    bool ended = false;
    bool acceptBegin = true;
    int setups = 0;
};

} // namespace printing
