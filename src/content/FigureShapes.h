#pragma once
// The bodies and held things our figures are drawn as, registered with the engine's figure
// libraries by RegisterFigureShapes() (again: replaces).
//
// Bodies: "StickFigure" (with "StickFigure Stocky" and "StickFigure Lean"), "Zombie" (hunched,
// arms reaching; "Zombie Bloated", "Zombie Thin"), "Giant" (heavy, its blades become axes and every
// weapon grows; "Giant Heavy"), "Robot" (plated, a visor for a face), "Rider" (a figure on a
// four-legged mount), "Spider" (eight legs round a low body), "Wasp" and "Fly" (insects with beating
// wings, no shadow). Humanoid bodies hold a rifle while shooting, aiming or reloading, a sword while
// swinging, a spear while stabbing and a staff while casting, unless the unit names its own.
//
// Held things: "Sword", "Axe", "Spear", "Club", "Cleaver", "Hammer", "Knife", "Pipe", "Staff",
// "Bow", "Rifle", "Pistol", "Shotgun", "Launcher", "Blaster"; each blade and club also as
// "<name> Bloody", the look it turns to once it has struck.

#include <string>
#include <string_view>
#include <vector>

namespace content {

// Melee weapons that have a bloody look, and the guns.
const std::vector<std::string>& MeleePropNames();
const std::vector<std::string>& GunPropNames();
// The bloody look of a weapon ("Sword" → "Sword Bloody").
std::string BloodyPropName(std::string_view prop);

void RegisterFigureShapes();

}  // namespace content
