#version 330 core
#include "TexturedFragment.glsl"
