// app/dialogs/visual_book_dialogs.h: the new comic book and the new picture book: a title, a page
// size (a named preset or a custom one), bleed and safe margin in inches, and for a comic its
// reading direction. The document is created on the server (online only) with its trim box in
// points and handed back; problems are told in a line under the fields.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/page_size_presets.h"
#include "protocol/records.h"

#include <span>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

// What the two dialogs share: the fields, the presets that fill the size, the error line, busy.
class VisualBookDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    [[nodiscard]] QString errorText() const;

protected:
    struct Setup
    {
        QString title;
        double width;
        std::span<const PageSizePreset> presets;
        QString (*inchesText)(double);
        const char *defaultBleed;
        const char *defaultSafeMargin;
    };
    VisualBookDialog(ProviderContainer &container, protocol::Uuid projectId, const Setup &setup, QWidget *parent);

    // A field under the measurements, above the error line.
    void addField(QWidget *field);
    void showError(const QString &text);   // empty hides the line
    [[nodiscard]] std::optional<PageGeometryPoints> geometry() const;
    void setBusy(bool busy) override;
    virtual void create() = 0;

    protocol::Uuid m_projectId;
    DialogTextField *m_title;

private:
    void choosePreset(int index);

    std::span<const PageSizePreset> m_presets;
    QString (*m_inchesText)(double);
    QVBoxLayout *m_column;
    DialogChoiceField *m_preset;
    DialogTextField *m_width;
    DialogTextField *m_height;
    DialogTextField *m_bleed;
    DialogTextField *m_safeMargin;
    QLabel *m_error;
    DialogButton *m_cancel;
    DialogButton *m_create;
};

class NewComicBookDialog : public VisualBookDialog
{
    Q_OBJECT
public:
    NewComicBookDialog(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent);
    // The document the server stored; none when closed without creating.
    static QCoro::Task<std::optional<protocol::ComicBookDocument>> show(ProviderContainer &container, QWidget *parent,
                                                                        protocol::Uuid projectId);

protected:
    void setBusy(bool busy) override;
    void create() override;

private:
    DialogChoiceField *m_direction;
    DialogAnswer<protocol::ComicBookDocument> m_answer = std::make_shared<std::optional<protocol::ComicBookDocument>>();
};

// Unlike the comic dialog, a blank title is told by its own message.
class NewPictureBookDialog : public VisualBookDialog
{
    Q_OBJECT
public:
    NewPictureBookDialog(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent);
    static QCoro::Task<std::optional<protocol::PictureBookDocument>> show(ProviderContainer &container, QWidget *parent,
                                                                          protocol::Uuid projectId);

protected:
    void create() override;

private:
    DialogAnswer<protocol::PictureBookDocument> m_answer = std::make_shared<std::optional<protocol::PictureBookDocument>>();
};

} // namespace brevadine::app
