// Showing Tolmek and his bubble with the tutorial's texts.
#include "scenes/TutorialBubble.h"

#include "match/TutorialManager.h"
#include "platform/scene/Node.h"

// Visibility is worked out afresh on each update from the text nodes, skipping null entries, and
// setActive is called only on a change. Without a TutorialManager, the mascot simply follows the
// texts, as the bubble does.
void TutorialBubble::update() {
    bool speaking = false;
    for (eng::Node* text : texts) {
        speaking = speaking || (text != nullptr && text->activeSelf());
    }
    const TutorialManager* tutorial = TutorialManager::instance;
    const bool scripted = tutorial != nullptr && !tutorial->IsDynamicToturialStarted();
    if (bubble != nullptr && bubble->activeSelf() != speaking) {
        bubble->setActive(speaking);
    }
    if (mascot != nullptr && mascot->activeSelf() != (speaking || scripted)) {
        mascot->setActive(speaking || scripted);
    }
}
