#pragma once
// The entry controller: the component that a form's entry fields share.
// It is placed in a layout as a hidden widget and names the form's cancel
// button: a field whose entry fails its check keeps the focus unless the
// focus goes to that button.
#include <QString>
#include <QWidget>

class TOvcController : public QWidget {
    Q_OBJECT
    // The object name of the cancel button, looked up in the same window.
    Q_PROPERTY(QString CancelButton READ CancelButtonName WRITE SetCancelButtonName)
public:
    explicit TOvcController(QWidget* parent = nullptr);

    QString CancelButtonName() const { return FCancelButtonName; }
    void SetCancelButtonName(const QString& name) { FCancelButtonName = name; }
    // The cancel button itself; null when none is named or found.
    QWidget* CancelButton() const;
    // True when the widget is the cancel button (or lies inside it).
    bool IsCancelButton(const QWidget* widget) const;

private:
    QString FCancelButtonName;
};
