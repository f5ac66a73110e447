#pragma once
// MissionObjective: a countable mission goal, a kind with a whole or a fractional target. No
// location of the campaign carries one yet.

#include "campaign/MissionObjectiveTypes.h"

namespace game {

class MissionObjective {
public:
    MissionObjective(MissionObjectiveTypes objectiveType, int counterInt)
        : _objectiveType(objectiveType), _counterInt(counterInt) {}
    MissionObjective(MissionObjectiveTypes objectiveType, float counterFloat)
        : _objectiveType(objectiveType), _counterFloat(counterFloat) {}

    MissionObjectiveTypes ObjectiveType() const { return _objectiveType; }
    int CounterInt() const { return _counterInt; }
    float CounterFloat() const { return _counterFloat; }

private:
    MissionObjectiveTypes _objectiveType;
    int _counterInt = 0;
    float _counterFloat = 0.f;
};

}  // namespace game
