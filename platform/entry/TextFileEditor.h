#pragma once
// The text-file editor: a text of paragraphs read from and written to a
// Windows-1252 text file, one paragraph a line. Hidden, it reads files
// paragraph by paragraph; shown, it is a plain-text editor with optional
// word wrap. It always ends with one empty paragraph.
#include <QTextEdit>
#include <string>
#include <vector>

class TOvcTextFileEditor : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(int WrapColumn READ WrapColumn WRITE SetWrapColumn)
    Q_PROPERTY(int LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(bool TrimWhiteSpace MEMBER FTrimWhiteSpace)
public:
    static constexpr int MaxParaLength = 32767;

    explicit TOvcTextFileEditor(QWidget* parent = nullptr);

    // Replaces the text with the file's lines. EInOutError when the file
    // is missing or unreadable (the text is then left as it was).
    void LoadFromFile(const std::string& fileName);
    // Every paragraph as a line ended by CR LF; a last empty one is not
    // written. EInOutError when the file cannot be written.
    void SaveToFile(const std::string& fileName);

    // Lines as displayed: with word wrap a paragraph may take several.
    int LineCount() const;
    int LineLength(int line) const;  // 1-based; 0 out of range

    void Clear();
    int ParaCount() const;
    int ParaLength(int para) const;       // 1-based; 0 out of range
    std::string GetPara(int para) const;  // 1-based; empty out of range

    // Empties the editor and names its file (empty: no file).
    void NewFile(const std::string& fileName);
    bool IsOpen() const { return FOpen; }
    // False closes the file; True reads the named file again.
    void SetIsOpen(bool open);
    const std::string& FileName() const { return FFileName; }

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool on);
    int WrapColumn() const { return FWrapColumn; }
    void SetWrapColumn(int column);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int px);
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int px);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void SetParagraphs(const QString& text);
    double TextWidth() const;  // 0: no wrapping
    std::vector<int> DisplayLines() const;
    void UpdateWrap();

    std::string FFileName;
    bool FOpen = false;
    bool FTrimWhiteSpace = true;
    bool FWordWrap = false;
    int FWrapColumn = 54;
    int FLeftMargin = 10;
    int FRightMargin = 5;
};
