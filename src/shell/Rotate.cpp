// The steady turn.
#include "shell/Rotate.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

// Reads the node's angles once, then adds to its own copy and writes that back each frame,
// overwriting angles set elsewhere.
void Rotate::start() {
    angle = node().localEulerAngles();
}

void Rotate::update() {
    const float turn = kDegreesPerSecond * static_cast<float>(engine().clock().deltaTime());
    angle = {angle.x + axis.x * turn, angle.y + axis.y * turn, angle.z + axis.z * turn};
    node().setLocalEulerAngles(angle);
}
