// A row of a caption and its value (a label and a number, an icon and a time) laid out in reading order:
// as built for left-to-right languages, mirrored about the row's centre for Persian, and again whenever
// the language changes.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class ReadingOrder : public eng::Cloneable<ReadingOrder> {
public:
    ReadingOrder() = default;
    ReadingOrder(const ReadingOrder& other) : eng::Cloneable<ReadingOrder>(other) {}  // settings only

    void start() override;
    void onDestroy() override;
    // Places the children for the current language.
    void Apply();

private:
    std::vector<float> leftToRightX_;  // the children's x as built, in child order
    eng::ListenerId languageListener_ = 0;
};
