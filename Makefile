# Drelm: one entry for building and testing both platforms.
#   make         install what is missing, build build/linux and build/windows
#   make web     the page in build/web/ (emscripten; open it through a local server)
#   make test    the same, plus the sanitizer tree and the page, then every test
#   make bench   the benchmarks (figures printed, nothing asserted)
#   make fuzz    each fuzz target for FUZZ_SECONDS (default 60), and what it found
#   make pictures  render the about picture, the icon and the README pictures anew
#   make run     the demo on the current display: installs and builds only the
#                Linux programs (drelm, drelm-render, drelm-shapes), no tests
#   make install install the Linux programs (PREFIX=/usr/local, DESTDIR honoured),
#                built as make run builds them
#   make package build/drelm_<version>_amd64.deb, build/drelm-<version>-win64.zip
#                and build/drelm-<version>-setup.exe
SHELL := /bin/bash
JOBS ?= $(shell nproc)
GEN := -G Ninja
LINUX := build/linux
WINDOWS := build/windows
ASAN := build/linux-asan
WEB := build/web
EMSCRIPTEN_TREE := build/emscripten
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := loader command_line from_text info mesh texture model_file

.PHONY: all deps deps-programs programs linux windows asan web fuzz-build fuzz test test-linux test-windows test-asan bench run clean pictures \
  install package

all: linux windows

deps:
	@bash scripts/install-deps.sh

deps-programs:
	@bash scripts/install-deps.sh programs

# One Linux tree for the programs and their tests. make run and make install
# configure a new tree without the tests (DRELM_TESTS=OFF), which the
# programs' packages suffice for; make and make test configure the same tree
# again with them, and the programs built already are not built anew.
CONFIGURE_LINUX_AS := cmake -S . -B $(LINUX) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRELM_TESTS
CONFIGURE_LINUX := grep -qs '^DRELM_TESTS:BOOL=ON$$' $(LINUX)/CMakeCache.txt && [ -f $(LINUX)/build.ninja ] || \
  $(CONFIGURE_LINUX_AS)=ON
linux: deps
	@$(CONFIGURE_LINUX)
	cmake --build $(LINUX) -j $(JOBS)

# The Linux tree's programs and the shape library beside them, nothing else:
# what make run and make install need, with only the packages they need.
PROGRAMS := drelm drelm-render drelm-shapes drelm_shape_library
programs: deps-programs
	@[ -f $(LINUX)/build.ninja ] || $(CONFIGURE_LINUX_AS)=OFF
	cmake --build $(LINUX) -j $(JOBS) --target $(PROGRAMS)

# The Windows tree runs the native tools of the Linux tree at build time
# (drelm-shapes makes its DRELM2S.DAT), so the Linux tree is built first.
HOST_TOOLS := -DDRELM_HOST_TOOLS_DIR=$(CURDIR)/$(LINUX)
windows: deps linux
	@[ -f $(WINDOWS)/build.ninja ] || cmake -S . -B $(WINDOWS) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake $(HOST_TOOLS)
	@grep -q '^DRELM_HOST_TOOLS_DIR:PATH=/' $(WINDOWS)/CMakeCache.txt || cmake -S . -B $(WINDOWS) $(HOST_TOOLS)
	cmake --build $(WINDOWS) -j $(JOBS)

# The platform-neutral code and its unit tests under AddressSanitizer and UBSan.
asan: deps
	@[ -f $(ASAN)/build.ninja ] || cmake -S . -B $(ASAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DDRELM_SANITIZE=ON -DDRELM_UNIT_ONLY=ON
	cmake --build $(ASAN) -j $(JOBS)

# The page: the emscripten tree in build/emscripten writes the static site
# into build/web/. Debian's emscripten needs Debian's node modules.
# The shape library comes from the Linux tree's drelm-shapes; the packages
# make package left in build/ are offered beside the page.
web: deps linux
	@[ -f $(EMSCRIPTEN_TREE)/build.ninja ] || NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(EMSCRIPTEN_TREE) $(GEN) \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DDRELM_WEB_OUTPUT=$(CURDIR)/$(WEB) $(HOST_TOOLS)
	NODE_PATH=/usr/share/nodejs cmake --build $(EMSCRIPTEN_TREE) -j $(JOBS) --target drelm-web drelm_page
	@bash scripts/web-downloads.sh $(WEB) build "$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(LINUX)/CMakeCache.txt)"
	@ls -l $(WEB)

# The libFuzzer targets, in a tree of their own built with clang.
fuzz-build: deps
	@[ -f $(FUZZ)/build.ninja ] || cmake -S . -B $(FUZZ) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRELM_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ) -j $(JOBS) --target drelm_fuzzers

# Fuzzes each target for FUZZ_SECONDS seconds and tells what each found; the
# inputs it keeps gather in build/fuzz/fuzz-work from run to run.
fuzz: fuzz-build
	@status=0; \
	for t in $(FUZZ_TARGETS); do \
	  bash tests/fuzz/run.sh $(FUZZ) $$t -max_total_time=$(FUZZ_SECONDS) || status=1; \
	done; exit $$status

# Every tree's tests; the log ends with each tree's summary and the names of
# the tests that failed.
test: all asan web fuzz-build
	@bash scripts/run-tests.sh $(JOBS) $(LINUX) $(ASAN) $(WINDOWS) $(FUZZ)

# Renders the about picture, the icon and the README's pictures anew.
pictures: linux
	cmake --build $(LINUX) --target pictures

# The drivers beside the benchmark's programs; the Windows figures
# (tests/bench/win32_bench.sh) need the Windows tree too.
bench: all
	@bash tests/bench/run.sh $(LINUX)

# The demo on the current display; without one, a preview picture instead.
PREVIEW := $(LINUX)/drelm-preview.png
run: programs
	@if [ -n "$$DISPLAY" ] && xdpyinfo >/dev/null 2>&1; then \
	  exec $(LINUX)/drelm; \
	elif [ -x $(LINUX)/drelm-render ]; then \
	  echo "No X display to show the demo on; rendering a preview to $(PREVIEW) instead."; \
	  $(LINUX)/drelm-render $(PREVIEW) && echo "preview: $(PREVIEW)"; \
	else \
	  echo "No X display to show the demo on, and no $(LINUX)/drelm-render to draw $(PREVIEW) instead."; \
	fi

# The Linux programs where XScreenSaver and mate-screensaver find them (under
# PREFIX, inside DESTDIR if given), executables stripped; built as make run
# builds them, with the programs' packages only.
PREFIX ?= /usr/local
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(LINUX) --prefix "$(PREFIX)"

# The packages are made in their trees and copied up to build/.
package: linux windows
	cmake --build $(LINUX) --target package
	cmake --build $(WINDOWS) --target packages
	@version=$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(LINUX)/CMakeCache.txt); \
	for f in $(LINUX)/drelm_$${version}_amd64.deb $(WINDOWS)/drelm-$${version}-win64.zip \
	         $(WINDOWS)/drelm-$${version}-setup.exe; do \
	  cp "$$f" build/ && echo "package: build/$$(basename "$$f")" || exit 1; \
	done

clean:
	rm -rf build
