#pragma once
// The campaign map's configuration "game/config/campaign.json", read and decoded whole: the map
// painting and its tile grid, the zoom table, the flag images per status and one entry per battle
// set (entry i + 1, counting from 1, is battle set i; set 0 is the tutorial set). The zoom values are scaled on load
// by the design height over the map height, so that in the file a zoom of 1 fits the map's full
// height to the screen.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::view::component::campaign {

struct ZoomLevels {
    double min = 1, max = 1, def = 1, lodSwitch = 1;
};

class CampaignConfig {
public:
    static constexpr int TUTORIAL_OFFSET = 1;
    static constexpr double DESIGN_HEIGHT = 768;
    static constexpr const char* PATH = "game/config/campaign.json";
    // Larger files or deeper documents are refused.
    static constexpr std::size_t MAX_BYTES = 1u << 20;
    static constexpr std::size_t MAX_DEPTH = 16;

    // Reads the file from the resource directory. A file that cannot be read is reported as
    // "error reading campaign: <reason>" with its path; one that is not a usable configuration
    // likewise. Either way isValid() is false and nothing else may be used.
    explicit CampaignConfig(const std::string& path = PATH);
    // Decodes a document given as text (used by the file constructor).
    static CampaignConfig fromText(const std::string& text, const std::string& origin);

    bool isValid() const { return valid_; }
    const std::string& getError() const { return error_; }

    // Both are null unless isValid().
    const nlohmann::json& getMapConfig() const { return member("mapImage"); }
    const nlohmann::json& getFlagImagesPaths() const { return member("flagImages"); }
    const ZoomLevels& getZoomLevels() const { return zooms_; }
    double mapWidth() const { return mapWidth_; }
    double mapHeight() const { return mapHeight_; }
    int tilesX() const { return tilesX_; }
    int tilesY() const { return tilesY_; }
    // The entry of battle set `index` (kept for the configuration's life, so dots generated into it
    // stay), or none.
    nlohmann::json* getBattleSet(int index);
    // 2 when the zoom is above `lodSwitch`, else 1.
    int getLodLevelFromZoom(double zoom) const { return zooms_.lodSwitch < zoom ? 2 : 1; }
    // The tile file of a detail level: path + "LOD" + two-digit level + "/background_" + index + ".jpg".
    std::string tileFile(int level, int index) const;

    nlohmann::json config = nlohmann::json::object();

private:
    struct Raw {};
    explicit CampaignConfig(Raw) {}
    const nlohmann::json& member(const char* key) const;
    bool decode(const std::string& text);
    bool valid_ = false;
    std::string error_;
    ZoomLevels zooms_;
    double mapWidth_ = 0, mapHeight_ = 0;
    int tilesX_ = 1, tilesY_ = 1;
};

}  // namespace game::view::component::campaign
