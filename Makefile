# Kartolino — the commands of the README.
BUILD_TEST  ?= build/test
BUILD_REL   ?= build/release
BUILD_TSAN  ?= build/tsan
GENERATOR   := -G Ninja
JOBS        ?= $(shell nproc)
REL_FLAGS   := -DCMAKE_BUILD_TYPE=Release -DKARTOLINO_TESTS=OFF -DKARTOLINO_BENCH=ON -DKARTOLINO_WERROR=ON
CLI         := $(BUILD_REL)/tools/kartolino-cli
SAMPLE      ?= assets/samples/beispielkarte.wqx
BENCH_CARD  ?= assets/samples/benchmark.wqx
ASSETS      ?= assets/img
RUN_DIR     ?= build/run
RUN_DPI     ?= 150
PREFIX      ?= $(HOME)/.local
CARD        ?=

.PHONY: deps build test tsan bench run install sample assets fuzz format format-check clean

deps:
	@scripts/install-deps.sh

# Debug build with the sanitizers (warnings are errors), then every test; a C++ file that
# clang-format would change fails it first.
test: deps format-check
	cmake -S . -B $(BUILD_TEST) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DKARTOLINO_SANITIZE=ON -DKARTOLINO_TESTS=ON -DKARTOLINO_WERROR=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) tsan

# ThreadSanitizer over the tests that run work on several threads at once: every test whose
# name holds "Parallel", "TaskPool" or "Threads" (suite or test name). Only the engine, the
# card logic and their test programs are built; suppressions (tsan.supp) cover third-party
# libraries alone.
TSAN_TESTS := Parallel|TaskPool|Threads
tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DKARTOLINO_TSAN=ON -DKARTOLINO_TESTS=ON -DKARTOLINO_WERROR=ON
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target platform_tests engine_tests card_tests fuzz_card_replay
	cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# Optimised build of everything.
build: deps
	cmake -S . -B $(BUILD_REL) $(GENERATOR) $(REL_FLAGS)
	cmake --build $(BUILD_REL) -j $(JOBS)

# The Google Benchmark programs, then the whole-card benchmark: the benchmark card rendered
# at 300 dpi by kartolino-cli as a whole process, best of five, with where the time went.
bench: build
	@for b in $(BUILD_REL)/bench/kartolino_bench*; do echo "== $$b"; $$b; done
	@BENCH_CLI=$(CLI) BENCH_CARD=$(BENCH_CARD) scripts/bench_card.sh
	@BENCH_CLI=$(CLI) scripts/bench_pdf.sh

# With a display: the card designer (CARD=file.wqx opens that card). Without one: the
# bundled sample card rendered headless, every page and both print sheets as PNGs under
# $(RUN_DIR)/.
run: deps
	cmake -S . -B $(BUILD_REL) $(GENERATOR) $(REL_FLAGS)
	@if [ -n "$${DISPLAY}$${WAYLAND_DISPLAY}" ]; then \
	  cmake --build $(BUILD_REL) -j $(JOBS) --target kartolino || exit 1; \
	  exec $(BUILD_REL)/app/ui/kartolino $(if $(CARD),"$(CARD)"); \
	fi; \
	echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): rendering $(SAMPLE) headless."; \
	cmake --build $(BUILD_REL) -j $(JOBS) --target kartolino-cli || exit 1; \
	mkdir -p $(RUN_DIR); \
	pages=$$($(CLI) info $(SAMPLE) | sed -n 's/^pages: //p'); \
	[ -n "$$pages" ] || { echo "cannot read $(SAMPLE)"; exit 1; }; \
	$(CLI) render $(SAMPLE) --all --dpi $(RUN_DPI) -o $(RUN_DIR)/beispielkarte.png || exit 1; \
	$(CLI) sheets $(SAMPLE) --dpi $(RUN_DPI) -o $(RUN_DIR)/beispielkarte-bogen || exit 1; \
	echo "The $$pages pages of $(SAMPLE) are in $(RUN_DIR)/ (beispielkarte-1.png ... beispielkarte-$$pages.png), its print sheets beside them (beispielkarte-bogen-outside.png, beispielkarte-bogen-inside.png)."

# Installs the card designer under $(PREFIX): program, its folder, desktop entry, file type
# and icon; then tells the desktop about the new file type and entry where it can.
install: build
	cmake --install $(BUILD_REL) --prefix $(PREFIX)
	@if command -v update-mime-database >/dev/null; then update-mime-database $(PREFIX)/share/mime; fi
	@if command -v update-desktop-database >/dev/null; then update-desktop-database $(PREFIX)/share/applications; fi

# Regenerates the bundled sample card and the benchmark card through the engine and checks
# both.
sample: deps
	cmake -S . -B $(BUILD_REL) $(GENERATOR) $(REL_FLAGS)
	cmake --build $(BUILD_REL) -j $(JOBS) --target kartolino-make-sample kartolino-cli
	$(BUILD_REL)/tools/kartolino-make-sample $(SAMPLE) $(BENCH_CARD)
	$(CLI) check $(SAMPLE)
	$(CLI) check $(BENCH_CARD)

# Regenerates the picture folder (clip-art, backgrounds, textures), the format previews and
# the application icon through the engine, and the help's pictures (fold diagrams and the
# feed assistant's drawings) with the window's own drawing code.
# Then the gallery's templates (assets/vorlagen), each checked by kartolino-cli.
assets: deps
	cmake -S . -B $(BUILD_REL) $(GENERATOR) $(REL_FLAGS)
	cmake --build $(BUILD_REL) -j $(JOBS) --target kartolino-make-assets kartolino-make-previews
	$(BUILD_REL)/tools/kartolino-make-assets $(ASSETS)
	$(BUILD_REL)/tools/kartolino-make-previews assets
	cmake --build $(BUILD_REL) -j $(JOBS) --target kartolino-make-help-pictures
	$(BUILD_REL)/tools/kartolino-make-help-pictures assets/hilfe
	cmake --build $(BUILD_REL) -j $(JOBS) --target kartolino-make-templates kartolino-cli
	$(BUILD_REL)/tools/kartolino-make-templates assets/vorlagen
	for card in assets/vorlagen/*.wqx; do $(CLI) check $$card >/dev/null || exit 1; done

# Fuzzes every target for FUZZ_SECONDS (default 60) in build/fuzz with clang; see
# scripts/fuzz.sh for FUZZ_JOBS, FUZZ_TARGETS and where inputs and findings go.
fuzz: deps
	@scripts/fuzz.sh

# Tracked files and new ones git does not ignore, so a file is formatted before its first commit.
CPP_FILES = git ls-files --cached --others --exclude-standard '*.cpp' '*.h'

format:
	$(CPP_FILES) | xargs clang-format -i

format-check:
	@$(CPP_FILES) | xargs clang-format --dry-run -Werror || \
	  { echo "These files differ from .clang-format; run 'make format'."; exit 1; }

clean:
	rm -rf build
