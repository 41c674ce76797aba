// app/plot_grid/plot_grid_dialogs.h: the plot grid's three questions: the note of one
// cell, the name (or the end) of one thread, and the name of a new thread. They write nothing:
// the grid sends what they return.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace brevadine::app {

class PlotCellDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    PlotCellDialog(ProviderContainer &container, const QString &title, const QString &note, DialogAnswer<QString> answer, QWidget *parent);
    // The field's text as typed, not trimmed (empty clears the cell); none for Cancel.
    static QCoro::Task<std::optional<QString>> show(ProviderContainer &container, QWidget *parent, QString threadName,
                                                    QString sceneTitle, QString note);
private:
    QPlainTextEdit *m_field;
};

// What the thread dialog asks for: a new name, trimmed and never empty, or the thread's end.
struct PlotThreadEdit
{
    bool remove = false;
    QString name;
};

class PlotThreadDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    PlotThreadDialog(ProviderContainer &container, const QString &name, DialogAnswer<PlotThreadEdit> answer, QWidget *parent);
    // None for Cancel, and for Save with a blank name.
    static QCoro::Task<std::optional<PlotThreadEdit>> show(ProviderContainer &container, QWidget *parent, QString name);
private:
    QLineEdit *m_field;
};

class NewThreadDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewThreadDialog(ProviderContainer &container, DialogAnswer<QString> answer, QWidget *parent);
    // The field's text (Create or Enter); none for Cancel.
    static QCoro::Task<std::optional<QString>> show(ProviderContainer &container, QWidget *parent);
private:
    QLineEdit *m_field;
};

} // namespace brevadine::app
