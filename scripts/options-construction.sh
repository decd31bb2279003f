#!/usr/bin/env bash
# What the console's build (scripts/console.sh) and the test build (scripts/configurer-essais.sh)
# share, sourced by both: the compiler and every option that changes what compiles. The test build
# adds only the sanitizers with their optimisation level and what it alone builds and checks (fuzz
# targets, benchmarks under the sanitizers, warnings as errors); the console is RelWithDebInfo.
# Precompiled headers are off in both: clang writes the clone's folder into them, so that in a fresh
# clone every unit compiled over one misses the shared compiler cache (CI's test build took 830 s on
# 2 cores warm with them, 77 s without); the plain configuration, where they are on, is checked by
# scripts/verifier-entetes-precompilees.py.
export CC=clang CXX=clang++
OPTIONS_CONSTRUCTION=(-G Ninja -DORV_GUI=ON -DORV_BENCH=ON -DORV_PCH=OFF)
