#pragma once

#include <functional>
#include <string>

#include "engine/core/runtime.hpp"
#include "render_fixture.hpp"

namespace fw::test {

// Every button on show (pressable or shown as not interactable) is on screen
// where its layout puts it: switching its graphics off changes the picture
// there. Buttons that something opaque covers, or that are too small to
// tell, are skipped. FAREWAY_TEST_PICTURES=folder keeps what the check saw,
// as folder/scene.png.
void expectButtonsDrawn(Runtime& runtime, const std::function<Picture()>& picture, const std::string& scene);

}  // namespace fw::test
