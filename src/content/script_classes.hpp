#pragma once

namespace fw {
class ScriptRegistry;
}

namespace fareway {

// Makes every script class of the game known by its name (its static fields
// and its static Instance), for the scenario runner.
void registerScriptClasses(fw::ScriptRegistry& registry);

}  // namespace fareway
