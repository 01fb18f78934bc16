// The five armies; the value is the idx of the army's database row and also the order they open up in.
#pragma once

enum class ArmyType : int { Vikings = 0, Ninjas = 1, Knights = 2, Wildlings = 3, ParsArmy = 4 };
