# Drelm: one entry for building and testing both platforms.
#   make         install what is missing, build build/linux and build/windows
#   make test    the same, plus the sanitizer tree, then every test
#   make bench   the benchmarks (figures printed, nothing asserted)
#   make run     the demo on the current display
SHELL := /bin/bash
JOBS ?= $(shell nproc)
GEN := -G Ninja
LINUX := build/linux
WINDOWS := build/windows
ASAN := build/linux-asan

.PHONY: all deps linux windows asan test test-linux test-windows test-asan bench run clean

all: linux windows

deps:
	@bash scripts/install-deps.sh

linux: deps
	@[ -f $(LINUX)/build.ninja ] || cmake -S . -B $(LINUX) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(LINUX) -j $(JOBS)

windows: deps
	@[ -f $(WINDOWS)/build.ninja ] || cmake -S . -B $(WINDOWS) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS) -j $(JOBS)

# The platform-neutral code and its unit tests under AddressSanitizer and UBSan.
asan: deps
	@[ -f $(ASAN)/build.ninja ] || cmake -S . -B $(ASAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DDRELM_SANITIZE=ON -DDRELM_UNIT_ONLY=ON
	cmake --build $(ASAN) -j $(JOBS)

test: all asan
	@status=0; \
	for tree in $(LINUX) $(ASAN) $(WINDOWS); do \
	  echo "=== ctest $$tree"; \
	  (cd $$tree && ctest --output-on-failure -j $(JOBS)) || status=1; \
	done; exit $$status

bench: all
	@bash scripts/bench.sh $(LINUX)

clean:
	rm -rf build
