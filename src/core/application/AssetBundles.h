#pragma once
// The asset-bundle list and the path mapping of this build, packed by the step that prepares the
// downloadable assets (data files in src/game/assets/assetbundles/, built into the program).
//   bundles: {name: {mandatory, priority, requires: [names], files: {fileName: {path, size}}}}
//   mapping: {"/img/...png": "<file name in the caches directory>"}
#include <nlohmann/json.hpp>

namespace core::application::assetbundles {

// The packed documents; a document that does not decode gives an empty table.
const nlohmann::json& bundles();
const nlohmann::json& mapping();
// Replaces the bundle list of the run (tools and tests); a non-object restores the packed one.
void setBundles(nlohmann::json list);

}  // namespace core::application::assetbundles
