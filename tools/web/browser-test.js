// The browser edition played in headless Chromium at a phone's size with touch: the introduction with
// a typed name, the guided first match played by taps to its end, the menu, a reload that keeps the
// save, and a server that does not allow the page's origin leading to the no-server state, not a hang.
//   node browser-test.js PAGE_URL SERVER_URL NO_CORS_SERVER_URL SCREENSHOT_DIR
// Exits 0 when every step passed; prints one line per step.
'use strict';
const puppeteer = require('puppeteer-core');

const [pageUrl, serverUrl, noCorsUrl, shots] = process.argv.slice(2);
// The match to its result and what needs the menu (a purchase, the server's answers, a server that
// refuses the origin) run only with DC_WEB_TEST_FULL=1: they add a few minutes.
const full = process.env.DC_WEB_TEST_FULL === '1';
const phone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const userAgent = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Headless Chromium lets any page play sound. A phone's browser does not: an audio context starts
// suspended and resumes only inside a gesture (user activation). This makes the test's pages the same.
function phoneAudioPolicy() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  class PhoneAudioContext extends Real {
    constructor(...options) {
      super(...options);
      Real.prototype.suspend.call(this);
    }
    resume() {
      // Outside a gesture the browser keeps the request waiting.
      return navigator.userActivation.isActive ? super.resume() : new Promise(() => {});
    }
  }
  window.AudioContext = window.webkitAudioContext = PhoneAudioContext;
}

// The game draws a 1280 x 720 picture letterboxed into the canvas.
function toScreen(x, y) {
  const scale = Math.min(phone.width / 1280, phone.height / 720);
  return [(phone.width - 1280 * scale) / 2 + x * scale, (phone.height - 720 * scale) / 2 + y * scale];
}

class GamePage {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on('console', (m) => this.log.push(m.text()));
    page.on('pageerror', (e) => this.log.push('pageerror: ' + e.message));
    // Answers the page could read from other origins (the account server's).
    this.readable = [];
    // How the page's own large files arrived (their Content-Encoding).
    this.encodings = {};
    page.on('response', (r) => {
      if (r.headers()['access-control-allow-origin']) this.readable.push(r.url());
      const file = /\/(dots-and-castles\.(?:wasm|data|js))$/.exec(new URL(r.url()).pathname);
      if (file) this.encodings[file[1]] = r.headers()['content-encoding'] || 'none';
    });
  }
  async open(url) {
    if (!this.policy) this.policy = await this.page.evaluateOnNewDocument(phoneAudioPolicy);
    this.log.length = 0;
    await this.page.goto(url, { waitUntil: 'load' });
    await this.page.waitForFunction('window.dcFirstFrameMs !== undefined', { timeout: 30000 });
    return this.page.evaluate('window.dcFirstFrameMs');
  }
  saw(text) { return this.log.some((line) => line.includes(text)); }
  scenes() { return this.log.filter((l) => l.includes('scene "')).map((l) => /scene "([^"]+)"/.exec(l)[1]); }
  async until(what, test, seconds, between) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (test()) return;
      if (between) await between(); else await sleep(100);
    }
    throw new Error(`${what}: not within ${seconds} s; last lines:\n  ${this.log.slice(-15).join('\n  ')}`);
  }
  async tap(x, y) { const [sx, sy] = toScreen(x, y); await this.page.touchscreen.tap(sx, sy); }
  // Whether the saved data (the database and its write-ahead log) hold these UTF-8 bytes.
  async saved(text) {
    return this.page.evaluate((needle) => {
      const bytes = new TextEncoder().encode(needle);
      return ['dots-and-castles.db', 'dots-and-castles.db-wal'].some((name) => {
        let data;
        try { data = Module.FS.readFile('/libsdl/dots-and-castles/' + name); } catch (e) { return false; }
        outer: for (let i = 0; i + bytes.length <= data.length; i++) {
          for (let j = 0; j < bytes.length; j++) if (data[i + j] !== bytes[j]) continue outer;
          return true;
        }
        return false;
      });
    }, text);
  }
  // A part of the game's picture (game coordinates), as PNG bytes in base64.
  async picture(x, y, width, height) {
    const [sx, sy] = toScreen(x, y);
    const [ex, ey] = toScreen(x + width, y + height);
    return this.page.screenshot({ clip: { x: sx, y: sy, width: ex - sx, height: ey - sy }, encoding: 'base64' });
  }
  // The mean brightness (0..255) of a part of the game's picture (game coordinates).
  async brightness(x, y, width, height) {
    const png = await this.picture(x, y, width, height);
    return this.page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      let sum = 0;
      for (let i = 0; i < pixels.length; i += 4) sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
      return sum / (pixels.length / 4);
    }, png);
  }
  audioState() { return this.page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"'); }
  // Waits until everything the game asked to store is in IndexedDB (the page's own signal).
  async settled() { await this.page.evaluate('Module.dcStorageSettled()'); }
  // Waits until a part of the picture (the middle, where dialogs open) stays the same for a moment.
  async still(what, seconds) {
    let last = null, now = null;
    await this.until(what, () => now !== null && now === last, seconds, async () => {
      last = now;
      await sleep(250);
      now = await this.picture(300, 80, 680, 560);
    });
  }
  async shot(name) { if (shots) await this.page.screenshot({ path: `${shots}/web-${name}.png` }); }
}

// The board's lines where the match scene shows them (3 x 3 boxes in the middle of the picture), and
// the "next" arrow of the wizard's speech bubble.
const dotsX = [445, 571, 697, 823];
const dotsY = [253, 341, 428, 515];
const lines = [];
for (let r = 0; r < 4; r++) for (let c = 0; c < 3; c++) lines.push([(dotsX[c] + dotsX[c + 1]) / 2, dotsY[r]]);
for (let r = 0; r < 3; r++) for (let c = 0; c < 4; c++) lines.push([dotsX[c], (dotsY[r] + dotsY[r + 1]) / 2]);
const nextArrow = [920, 648];
// Below the board: where the result's buttons come (nothing of the match lies there).
const belowBoard = [[640, 580], [640, 630], [640, 680]];


// The other player of a friend match: the test itself, speaking the game's friend protocol over HTTP
// with an account of its own (docs/online.md "Playing a friend").
const http = require('http');
function post(base, path, form) {
  const body = new URLSearchParams(form).toString();
  const url = new URL(`${base}/Palendra/api/v2/${path}`);
  return new Promise((resolve, reject) => {
    const request = http.request(url, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': Buffer.byteLength(body) },
    }, (answer) => {
      let text = '';
      answer.on('data', (d) => { text += d; });
      answer.on('end', () => {
        try { resolve({ status: answer.statusCode, json: JSON.parse(text) }); } catch (e) { reject(new Error(`${path}: ${answer.statusCode} ${text}`)); }
      });
    });
    request.on('error', reject);
    request.setTimeout(30000, () => request.destroy(new Error(`${path}: no answer within 30 s`)));
    request.end(body);
  });
}
class FriendPlayer {
  constructor(base, phoneNumber, token) { Object.assign(this, { base, phoneNumber, token }); }
  send(name, fields = {}) {
    return post(this.base, `friend/${name}`,
      { 'User-Agent': 'okhttp/3.10.0', phoneNumber: this.phoneNumber, token: this.token, ...fields });
  }
  async ask(name, fields = {}) {
    const { status, json } = await this.send(name, fields);
    if (status !== 200 || (json.error_code && json.error_code !== '0')) throw new Error(`friend/${name}: ${status} ${JSON.stringify(json)}`);
    return json;
  }
  // Registers the account as the game does, with its profile update.
  async register(name) {
    const { status, json } = await post(this.base, 'updateUserProfile/', { 'User-Agent': 'okhttp/3.10.0',
      token: this.token, phoneNumber: this.phoneNumber, fields: 'user_name', values: name });
    if (status !== 200) throw new Error(`updateUserProfile: ${status} ${JSON.stringify(json)}`);
  }
}
// A line's place on the match's board (LineBoard's numbers: the horizontal lines first, row by row,
// then the vertical ones), in game coordinates: the board is W x H boxes of 2 world units around the
// camera's focus, 42 pixels a unit across and 42 * 0.72 in depth, centred at (640, 420).
function linePoint(line, width, height) {
  const unitX = 2 * 42, unitY = 2 * 42 * 0.72;
  const left = 640 - (width / 2) * unitX, top = 420 - (height / 2) * unitY;
  const horizontal = width * (height + 1);
  if (line < horizontal) return [left + (line % width + 0.5) * unitX, top + Math.floor(line / width) * unitY];
  const v = line - horizontal;
  return [left + (v % (width + 1)) * unitX, top + (Math.floor(v / (width + 1)) + 0.5) * unitY];
}

const results = [];
// Counts, from now on, the page's WebGL draw calls and the animation frames that had any
// (window.dcDrawing): how often the game really draws, and how much a frame takes.
async function countDrawing(page) {
  await page.evaluate(() => {
    if (window.dcDrawing) return;
    const d = window.dcDrawing = { calls: 0, frames: 0, inFrame: false, callbacks: 0, callbackMs: 0 };
    // The time in animation-frame and timer callbacks: the game's own frames (its wasm and WebGL
    // calls); the rest of the page's time is the browser's own work.
    const timed = (callback) => (...args) => {
      const start = performance.now();
      try { callback(...args); } finally { d.callbacks++; d.callbackMs += performance.now() - start; }
    };
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request(timed(callback));
    const timer = window.setTimeout.bind(window);
    window.setTimeout = (callback, ms, ...args) => timer(typeof callback === 'function' ? timed(callback) : callback, ms, ...args);
    for (const gl of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
      if (!gl) continue;
      for (const name of ['drawArrays', 'drawElements']) {
        const real = gl[name];
        gl[name] = function (...args) {
          d.calls++;
          if (!d.inFrame) { d.inFrame = true; d.frames++; request(() => { d.inFrame = false; }); }
          return real.apply(this, args);
        };
      }
    }
  });
}

async function step(name, body) {
  const started = Date.now();
  try {
    const detail = await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${detail ? ': ' + detail : ''}`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required'],
  });
  try {
    const context = await browser.createBrowserContext();
    const game = new GamePage(await context.newPage());
    await game.page.emulate({ viewport: phone, userAgent });
    const url = `${pageUrl}?server=${encodeURIComponent(serverUrl)}`;

    await step('a first visit opens the introduction', async () => {
      const first = await game.open(url);
      await game.until('the introduction', () => game.scenes().includes('intro'), 20);
      await sleep(1500);
      await game.shot('intro');
      const packed = ['dots-and-castles.wasm', 'dots-and-castles.data'].filter((f) => game.encodings[f] !== 'gzip');
      if (packed.length) throw new Error(`not sent gzipped: ${packed.join(', ')} (${JSON.stringify(game.encodings)})`);
      return `first frame after ${first.toFixed(0)} ms`;
    });

    await step('the first tap unlocks the audio and takes the phone to full screen', async () => {
      const before = await game.audioState();
      if (before !== 'suspended') throw new Error(`before any tap the audio is ${before}, not suspended`);
      if (await game.page.evaluate('document.fullscreenElement !== null')) throw new Error('full screen before any tap');
      await game.tap(300, 150);  // the introduction's backdrop: nothing there acts
      await game.page.waitForFunction('Module.SDL2.audioContext.state === "running"', { timeout: 5000 })
        .catch(() => { throw new Error('the audio is still suspended after the first tap'); });
      await game.page.waitForFunction('document.fullscreenElement !== null', { timeout: 5000 })
        .catch(() => { throw new Error('the first tap did not ask for full screen'); });
    });

    await step('the name typed on the phone keyboard starts the guided match', async () => {
      await game.tap(765, 421);
      await sleep(300);
      const focused = await game.page.evaluate("document.activeElement.id");
      if (focused !== 'text-entry') throw new Error(`the text field is not focused (${focused})`);
      await game.page.keyboard.type('Arash');
      await sleep(500);
      await game.shot('name');
      await game.page.keyboard.press('Enter');
      await game.until('the guided match', () => game.scenes().includes('mainGame'), 15);
      if (!(await game.saved('Arash'))) throw new Error('the name is not in the saved data');
    });

    await step('the guided match is played by taps up to its battle', async () => {
      let round = 0;
      await game.until('the battle', () => game.saw('battle begins'), 180, async () => {
        await game.tap(...nextArrow);
        for (const [x, y] of lines) await game.tap(x, y);
        if (++round === 3) await game.shot('tutorial');
        await sleep(200);
      });
      await sleep(3000);
      await game.shot('battle');
    });

    await step('the progress is in IndexedDB and a reload keeps it', async () => {
      const flushed = await game.page.evaluate('Module.dcFlushCount || 0');
      if (flushed < 1) throw new Error('nothing was written to IndexedDB');
      await game.settled();
      // Back in the match, or in the menu when the match ended (or was left, which resigns it) meanwhile.
      await game.open(url);
      await game.until('the game after the reload', () => ['mainGame', 'mainMenu', 'intro'].some((s) => game.scenes().includes(s)), 20);
      if (game.scenes().includes('intro')) throw new Error('the reload began with the introduction again');
      if (!(await game.saved('Arash'))) throw new Error('the name is not in the saved data after the reload');
      return `${flushed} writes before the reload`;
    });

    if (full) {
      await step('the guided match, played by taps, ends in the menu', async () => {
        let round = 0;
        const started = Date.now();
        let nextShot = started + 60000;
        await game.until('the menu after the match', () => game.scenes().includes('mainMenu'), 540, async () => {
          await game.tap(...nextArrow);
          for (const [x, y] of lines) await game.tap(x, y);
          for (const [x, y] of belowBoard) await game.tap(x, y);
          if (++round === 3) await game.shot('tutorial');
          if (Date.now() > nextShot) {
            await game.shot(`match-${Math.round((Date.now() - started) / 1000)}s`);
            nextShot += 60000;
          }
          await sleep(200);
        });
        await sleep(2500);
        await game.shot('menu');
      });

      await step('a castle upgrade bought with coins is kept, with the coins, after a reload', async () => {
        // The menu's coin counter, its Castle tab and the castle page's Upgrade button.
        const coins = () => game.picture(500, 20, 220, 50);
        const castlePage = async () => {
          await game.tap(430, 666);
          await sleep(2000);
        };
        await sleep(3000);
        // The first menu of the day offers the daily reward over the page: claim it ("Open it!"), then
        // close it by a tap beside the dialog (on the home tab, which stays where it is).
        await game.tap(640, 497);
        await sleep(3500);
        await game.tap(640, 690);
        await sleep(1500);
        await game.shot('daily-reward-closed');
        await castlePage();
        const before = await coins();
        await game.shot('castle');
        await game.tap(640, 478);
        await sleep(1000);
        await game.tap(504, 476);  // "Yes", should the game ask first
        await sleep(3000);
        const after = await coins();
        await game.shot('castle-upgraded');
        if (after === before) throw new Error('the coins did not change');
        await game.open(url);
        await game.until('the menu', () => game.scenes().includes('mainMenu'), 20);
        await sleep(3000);
        await castlePage();
        if ((await coins()) !== after) throw new Error('after the reload the coins are not those after the purchase');
      });
  
      await step('the account server answers the page (its origin is allowed)', async () => {
        await game.until('an answer from the account server', () => game.readable.some((u) => u.startsWith(serverUrl)), 30);
        if (game.saw('RegistrationManager: request failed')) throw new Error('a request to the server failed');
        return `${game.readable.length} answers read`;
      });
  

      await step('a whole match against a friend through the server: the browser joins by ?room= and plays by taps', async () => {
        const friend = new FriendPlayer(serverUrl, '09990000000077', 'f'.repeat(64));
        await friend.register('Node');
        const before = await friend.ask('record');
        let state = await friend.ask('create');
        const code = state.room;
        // The browser's own account, as its join request names it.
        let joinForm = null;
        const sniff = (request) => { if (request.url().endsWith('/friend/join')) joinForm = request.postData(); };
        game.page.on('request', sniff);
        try {
          await game.open(`${url}&room=${code}`);
          await game.until('the menu', () => game.scenes().includes('mainMenu'), 20);
          // The join screen opens over the menu with the code filled in: wait until the picture is still.
          await game.still('the join screen', 15);
          await game.shot('friend-join');
          // Join, tapped again until the server has the friend in the room.
          for (let attempt = 0; state.status === 'waiting'; attempt++) {
            if (attempt === 10) throw new Error('the browser did not join the room');
            await game.tap(790, 555);
            state = await Promise.race([friend.ask('wait', { room: code, after: 0, version: state.version }),
              sleep(2000).then(() => state)]);
          }
        } finally {
          game.page.off('request', sniff);
        }
        if (state.status !== 'playing') throw new Error(`the room is ${state.status} after the join`);
        if (!joinForm) throw new Error('the browser\'s join request was not seen');
        const fields = new URLSearchParams(joinForm);
        const browserPlayer = new FriendPlayer(serverUrl, fields.get('phoneNumber'), fields.get('token'));
        const browserBefore = await browserPlayer.ask('record');
        const width = state.width, height = state.height;
        const drawn = new Set();
        let tapped = 0, timedOut = 0, shotTaken = false, saidReady = false;
        // Node moves for seat 1 at once (its first free line); on the browser's turn the test taps the
        // last free line on the screen, again and again until the server's state moves on (a tap before
        // the board is up, or before the browser has the last move, does nothing; the server's timer
        // draws a line for a turn nobody takes).
        while (state.status === 'playing') {
          for (const m of state.moves || []) drawn.add(m.line);
          const free = [];
          for (let l = 0; l < width * (height + 1) + (width + 1) * height; l++) if (!drawn.has(l)) free.push(l);
          // Play begins once both games show the board (or 15 s after the join): node says it is ready
          // once and follows the room until play has begun, never moving before.
          if (state.begun === false) {
            if (!saidReady) {
              const ready = await friend.send('ready', { room: code });
              if (ready.status !== 200) throw new Error(`friend/ready: ${ready.status} ${JSON.stringify(ready.json)}`);
              saidReady = true;
              state = ready.json;
            } else {
              state = await friend.ask('wait', { room: code, after: 0, version: state.version });
            }
            continue;
          }
          if (state.turn === state.seat) {
            const answer = await friend.send('move', { room: code, n: state.moveCount + 1, line: free[0] });
            // Refused as out of turn or out of step only when the timer drew a line meanwhile.
            if (answer.status !== 200 && !['6001', '6003'].includes(answer.json.error_code))
              throw new Error(`friend/move: ${answer.status} ${JSON.stringify(answer.json)}`);
            state = answer.status === 200 ? answer.json : await friend.ask('wait', { room: code, after: 0 });
            continue;
          }
          const choices = free.slice(-2);
          let tapsMade = 0;
          const waiting = friend.ask('wait', { room: code, after: 0, version: state.version });
          let answered = null;
          waiting.then((s) => { answered = s; }, () => { answered = false; });
          while (answered === null) {
            await game.tap(...linePoint(choices[tapsMade++ % choices.length], width, height));
            await sleep(150);
          }
          if (!answered) await waiting;
          const made = (answered.moves || []).find((m) => m.n === state.moveCount + 1);
          if (made && made.timedOut) timedOut++; else if (made) tapped++;
          if (timedOut >= 3 && tapped === 0) throw new Error('no tap of the browser played a line:\n  ' +
            game.log.filter((l) => /friend|Board|warn|error/i.test(l)).slice(-25).join('\n  '));
          state = answered;
          if (!shotTaken && state.moveCount >= 20) {
            await game.shot('friend-match');
            shotTaken = true;
          }
        }
        if (state.status !== 'finished') throw new Error(`the match ended ${state.status}`);
        if (tapped < 5) throw new Error(`only ${tapped} of the browser's lines came from taps (${timedOut} by the timer)\n  ` +
          game.log.filter((l) => /friend|Board|warn|error/i.test(l)).slice(-25).join('\n  '));
        await game.until('the battle\'s end in the browser', () => game.saw('battle over'), 120);
        // The result screen: wait until the picture is still.
        await game.still('the result', 20);
        await game.shot('friend-result');
        const after = await friend.ask('record');
        const browserAfter = await browserPlayer.ask('record');
        const nodeWon = state.result.winner === 1;
        const expect = (what, was, now, won) => {
          if (now.played !== was.played + 1 || now.won !== was.won + (won ? 1 : 0) || now.lost !== was.lost + (won ? 0 : 1))
            throw new Error(`${what}'s record went from ${JSON.stringify(was)} to ${JSON.stringify(now)}`);
        };
        expect('the test\'s player', before, after, nodeWon);
        expect('the browser\'s player', browserBefore, browserAfter, !nodeWon);
        return `${state.moveCount} moves, the browser's ${tapped} by taps and ${timedOut} by the timer; boxes ${state.result.boxes.join(':')}, seat ${state.result.winner} won`;
      });

      await step('a server that does not allow the page\'s origin leaves the game without a server, not hanging', async () => {
        await game.open(`${pageUrl}?server=${encodeURIComponent(noCorsUrl)}`);
        await game.until('the menu', () => game.scenes().includes('mainMenu'), 20);
        await game.until('the failed request', () => game.saw('RegistrationManager: request failed'), 30);
        await sleep(1500);
        await game.shot('no-server');
        const frames = await game.page.evaluate('new Promise((r) => { let n = 0; const t = performance.now(); ' +
          '(function f() { if (++n < 30) requestAnimationFrame(f); else r(30000 / (performance.now() - t)); })(); })');
        if (frames < 10) throw new Error(`the page runs at ${frames.toFixed(0)} frames a second`);
        return `still ${frames.toFixed(0)} frames a second`;
      });

      await step('Escape and the back gesture open and close the menu\'s exit question, and the page stays', async () => {
        // The question dims the menu around it: the Shop and Play buttons at the right.
        const buttons = () => game.brightness(1000, 380, 220, 180);
        const shown = await buttons();
        const dimmed = async (what) => {
          await sleep(1500);
          const now = await buttons();
          if (now > shown * 0.8) throw new Error(`${what} did not open the exit question (brightness ${now.toFixed(0)} of ${shown.toFixed(0)})`);
        };
        const clear = async (what) => {
          await sleep(1500);
          const now = await buttons();
          if (now < shown * 0.95) throw new Error(`${what} did not close the exit question (brightness ${now.toFixed(0)} of ${shown.toFixed(0)})`);
        };
        const address = game.page.url();
        await game.page.keyboard.press('Escape');
        await dimmed('Escape');
        await game.shot('exit-question');
        await game.page.keyboard.press('Escape');
        await clear('Escape');
        await game.page.evaluate('history.back()');
        await dimmed('the back gesture');
        await game.page.evaluate('history.back()');
        await clear('a second back gesture');
        if (game.page.url() !== address) throw new Error(`the page went to ${game.page.url()}`);
      });

      // The untouched menu, where only the Play button breathes, is drawn 25 times a second, not 60: a
      // check (the frames drawn do not depend on the machine's load). Its share of a core is a figure,
      // not a check: on this shared machine the same build measures 4.5-5.5 % or more with the load.
      await step('the untouched menu, only its Play button breathing, is drawn at most 30 times a second', async () => {
        const client = await game.page.target().createCDPSession();
        await client.send('Performance.enable');
        const busy = async () => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
        await sleep(2000);
        await countDrawing(game.page);
        const before = await busy();
        await sleep(10000);
        const share = (await busy() - before) * 10;
        const drawn = await game.page.evaluate('window.dcDrawing');
        await client.detach();
        console.log(`figure: the untouched menu costs ${share.toFixed(1)} % of a core ` +
          `(${(drawn.frames / 10).toFixed(1)} frames drawn a second, ${(drawn.calls / Math.max(1, drawn.frames)).toFixed(0)} draw calls a frame, ` +
          `${(drawn.callbacks / 10).toFixed(0)} frame callbacks a second taking ${(drawn.callbackMs / 100).toFixed(1)} % of a core)`);
        if (drawn.frames === 0) throw new Error('no frame drawn: the Play button did not breathe');
        if (drawn.frames / 10 > 30) throw new Error(`${(drawn.frames / 10).toFixed(1)} frames drawn a second`);
      });
    }

    await step('a Persian name composed in the text field, with a deletion, is the name saved and kept', async () => {
      const other = await browser.createBrowserContext();
      const fresh = new GamePage(await other.newPage());
      await fresh.page.emulate({ viewport: phone, userAgent });
      await fresh.open(url);
      await fresh.until('the introduction', () => fresh.scenes().includes('intro'), 20);
      await sleep(1500);
      await fresh.tap(765, 421);
      await sleep(300);
      const focused = await fresh.page.evaluate('document.activeElement.id');
      if (focused !== 'text-entry') throw new Error(`the text field is not focused (${focused})`);
      // What an input method commits: whole words at once, then a deletion.
      await fresh.page.keyboard.sendCharacter('آرشx');
      await fresh.page.keyboard.press('Backspace');
      await fresh.page.keyboard.sendCharacter(' کمانگیر');
      await sleep(500);
      await fresh.shot('name-persian');
      await fresh.page.keyboard.press('Enter');
      await fresh.until('the guided match', () => fresh.scenes().includes('mainGame'), 15);
      const name = 'آرش کمانگیر';
      try {
        if (!(await fresh.saved(name))) throw new Error('the saved data do not hold the Persian name');
        await fresh.settled();
        await fresh.open(url);
        if (!(await fresh.saved(name))) throw new Error('after a reload the saved data do not hold the Persian name');
      } finally {
        await other.close();
      }
    });
  } finally {
    await browser.close();
  }
  const failed = results.filter((r) => !r).length;
  console.log(failed ? `${failed} of ${results.length} browser steps failed` : `all ${results.length} browser steps passed`);
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.log('FAIL ' + error.stack);
  process.exit(1);
});
