// app/illustrations/illustration_asset_dialogs.h: the questions of the library's commands in both
// studios: the alt text, what to do with the placements of an illustration being deleted, and
// which illustration replaces it. Each answers none when cancelled or dismissed.
#pragma once

#include "protocol/definitions/illustration.h"
#include "protocol/values/record_list.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace brevadine::app {

class ProviderContainer;

enum class AssetDeleteResolution { remove, replace };

// "Illustration alt text": the text exactly as typed (not trimmed) for "Save alt text".
QCoro::Task<std::optional<QString>> askIllustrationAltText(ProviderContainer &container, QPointer<QWidget> parent, QString altText);

// "Illustration is in use", worded for a picture book: "Replace placements" only when there is a
// replacement to choose.
QCoro::Task<std::optional<AssetDeleteResolution>> askPictureAssetInUse(ProviderContainer &container, QPointer<QWidget> parent,
                                                                        qsizetype placements, QString fileName, bool canReplace);
// The same question worded for a comic; the replace button is disabled when `canReplace` is false.
QCoro::Task<std::optional<AssetDeleteResolution>> askComicAssetInUse(ProviderContainer &container, QPointer<QWidget> parent,
                                                                      qsizetype placements, bool canReplace);

// "Choose replacement": one row per candidate in the given order, with its size when `withSize`.
QCoro::Task<std::optional<protocol::IllustrationAsset>> chooseReplacementAsset(ProviderContainer &container, QPointer<QWidget> parent,
                                                                               protocol::RecordList<protocol::IllustrationAsset> candidates,
                                                                               bool withSize);

} // namespace brevadine::app
