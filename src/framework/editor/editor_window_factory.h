// Makes the platform's editor window for a plug-in: the effect builds its
// editor on what this returns and hands it to the core.
#pragma once

#include <cstdint>

#include "graphics_raster.h"

IGraphicsRaster* CreateEditorWindow(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate);
