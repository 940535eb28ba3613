#include "render/shader_sources.hpp"

namespace fw::shaders {

const std::string_view kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

const std::string_view kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // the way the light travels, world
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz world, w range in metres
uniform vec4 uPointColor[8];
uniform vec4 uPointSpot[8];      // xyz direction, w cosine of the half cone (-2 for a point light)
uniform vec3 uCameraPosition;
uniform int uFogMode;            // 0 off, 1 linear, 2 exponential
uniform vec3 uFogColor;
uniform vec3 uFogParams;         // density, start, end
out vec4 fragColor;

float fogFactor(float distance) {
  if (uFogMode == 1) return clamp((uFogParams.z - distance) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
  if (uFogMode == 2) return exp(-uFogParams.x * distance);
  return 1.0;
}

void main() {
  vec4 base = texture(uTexture, vUv) * uColor;
  vec3 colour = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    light += uSunColor * max(dot(n, -uSunDirection), 0.0);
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
    colour *= light;
  }
  colour = mix(uFogColor, colour, fogFactor(distance(vWorld, uCameraPosition)));
  fragColor = vec4(colour, base.a);
}
)";

const std::string_view kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vClip = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const std::string_view kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
  vec4 a = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec2 uv = vec2(atan(dir.x, dir.z) / (2.0 * PI) + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / PI);
  fragColor = vec4((textureLod(uTexture, uv, 0.0) * uColor).rgb, 1.0);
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
