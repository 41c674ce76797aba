// app/dialogs/held_keys_keeper.h: the host of a text whose keys a question holds back until it is
// answered. It keeps a copy of the text with those keys typed in, so that a kill while the question
// waits loses none of them. The question finds it among the text's parents.
#pragma once

#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <vector>

namespace brevadine::app {

class HeldKeysKeeper
{
public:
    // `typing` is the text the keys are for; `keys` all of them held so far, in the order typed.
    virtual void keepWithHeldKeys(QWidget &typing, const std::vector<std::unique_ptr<QKeyEvent>> &keys) = 0;

protected:
    ~HeldKeysKeeper() = default;
};

} // namespace brevadine::app
