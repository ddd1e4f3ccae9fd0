#pragma once
// The filter table: built-in shader filters and the program's own, with the GLSL sources the
// renderer compiles for them. No GL calls here.
#include "platform/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct FilterParam {
    std::string uniform;            // float uniform in the shader
    std::vector<std::string> keys;  // names accepted in Filter::params (first match wins)
    float defaultValue = 0;
};

enum class FilterKind {
    Single,  // one pass: filterMain
    Blur,    // horizontal pass into a scratch target, then the vertical pass while drawing
    Bloom,   // levels and horizontal blur into a scratch target, then vertical blur added to the source
};

struct FilterDef {
    std::string name;
    FilterKind kind = FilterKind::Single;
    std::string body;  // Single: defines filterMain
    std::vector<FilterParam> params;
    unsigned generation = 0;  // changes when the name is registered again
};

// Null for an unknown name. The plain (unfiltered) program has the name "".
std::shared_ptr<const FilterDef> findFilter(const std::string& name);

// Parameter values in the order of def.params.
std::vector<float> resolveParams(const FilterDef& def, const Filter* filter);

enum class ShaderPass { Final, Prepass };

// Attributes: a_pos, a_uv (the texture coordinates times q), a_color and, unless `affine` (every
// vertex has q = 1), a_q.
std::string vertexShaderSource(bool masked, bool affine = false);
// Fragment shader for one pass of a filter; `masked` adds the mask sampler.
std::string fragmentShaderSource(const FilterDef& def, ShaderPass pass, bool masked, bool affine = false);

// Indices into resolveParams for the two-pass kinds.
struct BlurParamIndex {
    int hSize, hSigma, vSize, vSigma;
};
BlurParamIndex blurParamIndex(const FilterDef& def);

}  // namespace platform
