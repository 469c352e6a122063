#pragma once
// The entry controller: the component that a form's entry fields share.
// It is placed in a layout as a hidden widget and
// - names the form's cancel button: a field whose entry fails its check
//   keeps the focus unless the focus goes to that button;
// - switches the command tables that map keys to the fields' editing
//   commands: "Default" (the caret keys, Home, End, Insert, Delete,
//   Backspace, cut, copy and paste) is on; "WordStar" and "Grid" are off.
//   Only the default table carries commands here; the other two are
//   settings that no window turns on.
#include <QString>
#include <QWidget>

class TOvcController : public QWidget {
    Q_OBJECT
    // The object name of the cancel button, looked up in the same window.
    Q_PROPERTY(QString CancelButton READ CancelButtonName WRITE SetCancelButtonName)
    Q_PROPERTY(bool DefaultCommands READ DefaultCommands WRITE SetDefaultCommands)
    Q_PROPERTY(bool WordStarCommands READ WordStarCommands WRITE SetWordStarCommands)
    Q_PROPERTY(bool GridCommands READ GridCommands WRITE SetGridCommands)
public:
    explicit TOvcController(QWidget* parent = nullptr);

    // The controller of the widget's window; null when it has none.
    static const TOvcController* Of(const QWidget* widget);

    QString CancelButtonName() const { return FCancelButtonName; }
    void SetCancelButtonName(const QString& name) { FCancelButtonName = name; }
    // The cancel button itself; null when none is named or found.
    QWidget* CancelButton() const;
    // True when the widget is the cancel button (or lies inside it).
    bool IsCancelButton(const QWidget* widget) const;

    bool DefaultCommands() const { return FDefault; }
    void SetDefaultCommands(bool on) { FDefault = on; }
    bool WordStarCommands() const { return FWordStar; }
    void SetWordStarCommands(bool on) { FWordStar = on; }
    bool GridCommands() const { return FGrid; }
    void SetGridCommands(bool on) { FGrid = on; }

private:
    QString FCancelButtonName;
    bool FDefault = true;
    bool FWordStar = false;
    bool FGrid = false;
};
