// app/illustrations/illustration_asset_browser.h: a project's illustration library as both studios
// show it: a header with the upload button (and, in the picture studio, the generation buttons),
// an error line, and a two-column grid of tiles, newest first, or the empty state. The view holds
// no data of its own: the studio hands it the assets and the flags and gets every action back.
// Tiles draw their picture decoded at tile size and cached by the studio's image loader.
#pragma once

#include "app/theme/brevadine_theme.h"
#include "protocol/definitions/illustration.h"
#include "protocol/values/record_list.h"

#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class PictureBookImages;
class ProgressRing;

struct IllustrationBrowserActions
{
    using AssetAction = std::function<void(const protocol::IllustrationAsset &)>;
    std::function<void()> upload;
    AssetAction select;
    AssetAction remove;
    AssetAction editAltText;
    // A generation button is there only when its action is given.
    std::function<void()> generate;
    std::function<void()> illustratePage;
    std::function<void()> generateAll;
};

// One asset: its picture over the name and size, with the alt-text and delete buttons. A click
// (or Enter or Space while it has the focus) anywhere else places the asset.
class IllustrationTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kWidthToHeight = 0.78;
    IllustrationTile(protocol::IllustrationAsset asset, PictureBookImages *images, const BrevadineTheme &theme,
                     const IllustrationBrowserActions &actions, QWidget *parent);
    [[nodiscard]] const protocol::IllustrationAsset &asset() const { return m_asset; }
    [[nodiscard]] QToolButton *altTextButton() const { return m_altText; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }
    [[nodiscard]] QRect pictureRect() const;
    [[nodiscard]] bool showsBrokenImage() const;   // the picture could not be loaded
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return int(width / kWidthToHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();   // the select action, which may delete the tile

    protocol::IllustrationAsset m_asset;
    PictureBookImages *m_images;
    const BrevadineTheme &m_theme;
    IllustrationBrowserActions::AssetAction m_select;
    QLabel *m_name;
    QLabel *m_size;
    QToolButton *m_altText;
    QToolButton *m_delete;
};

class IllustrationAssetBrowser : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 2;
    static constexpr int kSpacing = 10;
    static constexpr int kMargin = 12;

    IllustrationAssetBrowser(PictureBookImages *images, const BrevadineTheme &theme, IllustrationBrowserActions actions,
                             QWidget *parent = nullptr);

    // The tiles are made again only when the assets changed.
    void setInputs(const protocol::RecordList<protocol::IllustrationAsset> &assets, bool uploading, const std::optional<QString> &errorText);

    // For the tests and the bench.
    [[nodiscard]] QToolButton *uploadButton() const { return m_upload; }
    [[nodiscard]] QToolButton *headerButton(const QString &tooltip) const;
    [[nodiscard]] QList<IllustrationTile *> tiles() const { return m_tiles; }
    [[nodiscard]] QLabel *errorLabel() const { return m_error; }
    [[nodiscard]] QWidget *emptyState() const { return m_empty; }
    [[nodiscard]] QScrollArea *grid() const { return m_scroll; }

    // The assets as the grid lists them: newest first.
    [[nodiscard]] static protocol::RecordList<protocol::IllustrationAsset> newestFirst(protocol::RecordList<protocol::IllustrationAsset> assets);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildTiles();
    void layoutTiles();

    PictureBookImages *m_images;
    BrevadineTheme m_theme;   // the tiles read this copy
    IllustrationBrowserActions m_actions;
    protocol::RecordList<protocol::IllustrationAsset> m_assets;   // newest first
    bool m_everSet = false;
    QToolButton *m_upload = nullptr;
    ProgressRing *m_spinner = nullptr;
    QLabel *m_error = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_gridHost = nullptr;
    QList<IllustrationTile *> m_tiles;
};

} // namespace brevadine::app
