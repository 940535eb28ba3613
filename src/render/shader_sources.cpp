#include "render/shader_sources.hpp"

namespace fw::shaders {

std::string surfaceSource(std::string_view stage, bool pointLights, bool exponentialFog) {
  std::string out = "#version 330 core\n";
  if (pointLights) out += "#define POINT_LIGHTS\n";
  if (exponentialFog) out += "#define EXPONENTIAL_FOG\n";
  out += stage;
  return out;
}

// The fog goes by the distance ahead of the camera, not straight to the
// pixel, as it does in most games: the same at a fraction of the work. Its
// share before the clamp (linear fog) or the power of two (exponential fog)
// is linear in that distance, so it is worked out at the vertices and
// interpolates exactly; a pixel only clamps it, or raises two to it, and
// only the exponential program pays for that.
// The sun and the ambient light are worked out at the vertices: the town is
// flat faces (the same light over the whole face) and low round shapes, where
// it does not show, and on a software renderer every pixel counts. What
// changes from one mesh to the next stays in the vertex stage too (a change
// of the fragment stage's uniforms costs far more there than the draw of a
// small mesh), so the material's colour goes into the tint, except where the
// point and spot lights need it at every pixel.
const std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec4 uColor;        // the material's; alpha for blended surfaces
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // the way the light travels, world
uniform vec3 uSunColor;
uniform vec4 uDepthPlane;  // the camera's forward (xyz) and -forward.position (w)
uniform vec3 uFog;  // fog share clamp(d * x + y) * exp2(-d * z) at d metres ahead: linear, exponential or none
out float vFog;  // d * x + y, or -d * z with exponential fog
out vec2 vUv;
out vec4 vTint;  // ambient and sun light (1 unlit) times the colour; with point lights the light alone
#ifdef POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float depth = dot(world.xyz, uDepthPlane.xyz) + uDepthPlane.w;
#ifdef EXPONENTIAL_FOG
  vFog = -depth * uFog.z;
#else
  vFog = depth * uFog.x + uFog.y;
#endif
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 light = uLit == 1 ? uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0) : vec3(1.0);
#ifdef POINT_LIGHTS
  vTint = vec4(light, 1.0);
  vWorld = world.xyz;
  vNormal = n;
#else
  vTint = vec4(light * uColor.rgb, uColor.a);
#endif
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

const std::string_view kSurfaceFragment = R"(
in float vFog;
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
#ifdef POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz world, w range in metres
uniform vec4 uPointColor[8];
uniform vec4 uPointSpot[8];      // xyz direction, w cosine of the half cone (-2 for a point light)
#endif
out vec4 fragColor;

void main() {
#ifdef POINT_LIGHTS
  vec3 light = vTint.rgb;
  vec3 n = normalize(vNormal);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosition[i].xyz - vWorld;
    float d = length(toLight);
    vec3 l = toLight / max(d, 0.0001);
    float range = max(uPointPosition[i].w, 0.0001);
    float fade = clamp(1.0 - (d * d) / (range * range), 0.0, 1.0);
    fade *= fade;
    if (uPointSpot[i].w > -1.5) {
      float cosAngle = dot(-l, uPointSpot[i].xyz);
      fade *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.2), cosAngle);
    }
    light += uPointColor[i].rgb * max(dot(n, l), 0.0) * fade;
  }
  vec4 surface = texture(uTexture, vUv) * uColor * vec4(light, 1.0);
#else
  vec4 surface = texture(uTexture, vUv) * vTint;
#endif
#ifdef EXPONENTIAL_FOG
  float fog = exp2(vFog);
#else
  float fog = clamp(vFog, 0.0, 1.0);
#endif
  fragColor = vec4(mix(uFogColor, surface.rgb, fog), surface.a);
}
)";

// The sky is a dome round the camera at the far plane whose corners carry
// their place in the sky material's picture: its width once round the
// horizon, its height from the zenith down to the nadir.
const std::string_view kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;  // a direction from the camera
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
  vUv = aUv;
  // A direction has no place, so the camera's position does not move the
  // sky; z = w puts it at the far plane.
  gl_Position = (uViewProjection * vec4(aPosition, 0.0)).xyww;
}
)";

const std::string_view kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = vec4((textureLod(uTexture, vec2(fract(vUv.x), vUv.y), 0.0) * uColor).rgb, 1.0);
}
)";
const std::string_view kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float d = distance(vWorld, uCameraPosition);
  float f = 1.0;
  if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
  if (uFogMode == 2) f = exp(-uFogParams.x * d);
  // Additive light fades out in fog; blended particles take the fog's colour.
  if (uAdditive == 1) c.rgb *= f; else c.rgb = mix(uFogColor, c.rgb, f);
  fragColor = c;
}
)";

const std::string_view kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const std::string_view kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace fw::shaders
