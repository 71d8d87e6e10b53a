// The textbook in a SCORM 1.2 platform. scorm.html shows the textbook in a frame and this
// script reports to the platform: the student's status and score, the page last opened (so
// the next visit starts there), what the student has done so far and, at the end, the
// session's time.
// A textbook without self-check questions is "incomplete" until every page has been opened,
// then "completed", and its score is the share of the pages opened (so a gradebook that takes
// the score shows reading progress instead of 0). In a textbook with questions the score is
// the share of its questions answered correctly, each check is an interaction, and once every
// question has been answered the student has "passed" or "failed" against the mastery score. Every change is committed at once; the session ends when the page is hidden for good
// (pagehide), which phones fire where they never fire beforeunload. Without a platform the
// textbook is shown as it is and nothing is reported.
(function () {
  'use strict';

  var course = window.QUARBEL_SCORM || { start: 'index.html', frame: null, pages: [] };
  var questions = course.questions || [];
  var api = null;
  var finished = false;
  var status = '';
  var opened = [];
  var results = []; // by question: 0 not answered, 1 wrong, 2 right
  var mastery = course.mastery || 60;
  var interactions = 0; // the interactions recorded so far in the attempt
  var began = Date.now();

  // The platform's API object: in this window or one of its parents, else in the window
  // that opened this one or one of its parents. A window of another origin is passed over.
  function apiIn(win) {
    for (var steps = 0; win && steps < 16; steps++) {
      try {
        if (win.API) return win.API;
      } catch (e) {
        // another origin
      }
      var parent;
      try {
        parent = win.parent;
      } catch (e) {
        return null;
      }
      if (!parent || parent === win) return null;
      win = parent;
    }
    return null;
  }

  function findApi() {
    var found = apiIn(window);
    if (!found) {
      try {
        if (window.opener) found = apiIn(window.opener);
      } catch (e) {
        found = null;
      }
    }
    return found;
  }

  function get(name) {
    try {
      var value = api.LMSGetValue(name);
      return value === null || value === undefined ? '' : String(value);
    } catch (e) {
      return '';
    }
  }

  function set(name, value) {
    try {
      if (String(api.LMSSetValue(name, value)) === 'true') return true;
      if (window.console) {
        var code = api.LMSGetLastError();
        console.warn('SCORM: ' + name + ': ' + code + ' ' + api.LMSGetErrorString(code) +
                     ' ' + api.LMSGetDiagnostic(code));
      }
    } catch (e) {
      // the platform went away
    }
    return false;
  }

  function commit() {
    try {
      api.LMSCommit('');
    } catch (e) {
      // nothing to do: the next commit or the finish carries the data
    }
  }

  // What the student has done, kept in cmi.suspend_data as hexadecimal digits: the pages
  // opened, bit i of the whole number for page i + 1; then, in a textbook with questions, a
  // "." and the results, two bits a question (1 wrong, 2 right), two questions a digit.
  // 2,000 pages and 1,000 questions take 1,001 characters of the 4,096 SCORM 1.2 allows.
  function readOpened(text) {
    var marks = [];
    for (var i = 0; i < course.pages.length; i++) marks.push(false);
    text = text.split('.')[0];
    if (!/^[0-9a-f]*$/.test(text)) return marks;
    for (var digit = 0; digit < text.length; digit++) {
      var value = parseInt(text.charAt(digit), 16);
      for (var bit = 0; bit < 4; bit++) {
        var page = digit * 4 + bit;
        if (page < marks.length && (value & (1 << bit))) marks[page] = true;
      }
    }
    return marks;
  }

  function readResults(text) {
    var marks = [];
    for (var i = 0; i < questions.length; i++) marks.push(0);
    var parts = text.split('.');
    if (parts.length !== 2 || !/^[0-9a-f]*$/.test(parts[1])) return marks;
    for (var digit = 0; digit < parts[1].length; digit++) {
      var value = parseInt(parts[1].charAt(digit), 16);
      for (var half = 0; half < 2; half++) {
        var question = digit * 2 + half;
        var result = (value >> (2 * half)) & 3;
        if (question < marks.length && result <= 2) marks[question] = result;
      }
    }
    return marks;
  }

  function writeState() {
    var text = '';
    for (var digit = 0; digit * 4 < opened.length; digit++) {
      var value = 0;
      for (var bit = 0; bit < 4; bit++)
        if (opened[digit * 4 + bit]) value |= 1 << bit;
      text += value.toString(16);
    }
    if (questions.length === 0) return text;
    text += '.';
    for (var pair = 0; pair * 2 < results.length; pair++) {
      var both = results[pair * 2] | ((results[pair * 2 + 1] || 0) << 2);
      text += both.toString(16);
    }
    return text;
  }

  function pageName(win) {
    try {
      var path = win.location.pathname;
      return decodeURIComponent(path.substring(path.lastIndexOf('/') + 1));
    } catch (e) {
      return '';
    }
  }

  // In whole per cent: the share of the questions answered correctly, or, without questions,
  // the share of the pages opened.
  function score() {
    if (questions.length > 0) {
      var right = 0;
      for (var q = 0; q < results.length; q++) if (results[q] === 2) right++;
      return Math.round(100 * right / questions.length);
    }
    if (course.pages.length === 0) return 0;
    var count = 0;
    for (var i = 0; i < opened.length; i++) if (opened[i]) count++;
    return Math.round(100 * count / course.pages.length);
  }

  // A time span as SCORM 1.2 writes it: HHHH:MM:SS.SS.
  function timespan(milliseconds) {
    var hundredths = Math.floor(milliseconds / 10);
    var pad = function (value, width) {
      var text = String(value);
      while (text.length < width) text = '0' + text;
      return text;
    };
    var hours = Math.min(Math.floor(hundredths / 360000), 9999);
    var minutes = Math.floor(hundredths / 6000) % 60;
    var seconds = Math.floor(hundredths / 100) % 60;
    return pad(hours, 4) + ':' + pad(minutes, 2) + ':' + pad(seconds, 2) + '.' +
           pad(hundredths % 100, 2);
  }

  function pageOpened(name) {
    var index = course.pages.indexOf(name);
    if (!api || finished || index < 0) return;
    opened[index] = true;
    set('cmi.core.lesson_location', name);
    set('cmi.suspend_data', writeState());
    set('cmi.core.score.raw', String(score()));
    if (questions.length === 0 && status !== 'completed' && opened.indexOf(false) < 0) {
      status = 'completed';
      set('cmi.core.lesson_status', status);
    }
    commit();
  }

  // A response as SCORM 1.2 writes it for the question's type.
  function responseText(question, detail) {
    if (question.type === 'fill-in') return String(detail.response).substring(0, 255);
    if (question.type === 'true-false') {
      if (detail.right) return question.pattern;
      return question.pattern === 't' ? 'f' : 't';
    }
    var letters = [];
    var chosen = [].concat(detail.response);
    for (var i = 0; i < chosen.length; i++) {
      var index = Number(chosen[i]);
      letters.push(index < 26 ? String.fromCharCode(97 + index) : String(index));
    }
    return letters.join(',');
  }

  // A question checked on a page: its result kept, one interaction written, the score and,
  // once every question has an answer, the status.
  function answered(page, detail) {
    if (!api || finished || !detail) return;
    var index = -1;
    for (var q = 0; q < questions.length; q++)
      if (questions[q].id === page + '#' + detail.id) index = q;
    if (index < 0) return;
    var question = questions[index];
    results[index] = detail.right ? 2 : 1;
    var n = 'cmi.interactions.' + interactions++ + '.';
    set(n + 'id', question.id.replace(/[^A-Za-z0-9_-]/g, '_'));
    set(n + 'type', question.type);
    set(n + 'student_response', responseText(question, detail));
    set(n + 'correct_responses.0.pattern', question.pattern);
    set(n + 'result', detail.right ? 'correct' : 'wrong');
    set('cmi.suspend_data', writeState());
    set('cmi.core.score.raw', String(score()));
    if (results.indexOf(0) < 0) {
      status = score() >= mastery ? 'passed' : 'failed';
      set('cmi.core.lesson_status', status);
    }
    commit();
  }

  // The pages' question script tells of every check here, as soon as the page can be used.
  window.quarbelAnswered = function (win, detail) {
    answered(pageName(win), detail);
  };

  function finish() {
    if (!api || finished) return;
    if (status !== 'completed' && status !== 'passed') set('cmi.core.exit', 'suspend');
    set('cmi.core.session_time', timespan(Date.now() - began));
    commit();
    finished = true;
    try {
      api.LMSFinish('');
    } catch (e) {
      // the platform went away first
    }
  }

  function start() {
    var frame = document.getElementById('textbook');
    var resume = '';
    api = findApi();
    if (api) {
      var ready = false;
      try {
        ready = String(api.LMSInitialize('')) === 'true';
      } catch (e) {
        ready = false;
      }
      if (!ready) {
        api = null;
      } else {
        status = get('cmi.core.lesson_status');
        if (status === '' || status === 'not attempted') {
          status = 'incomplete';
          set('cmi.core.lesson_status', status);
        }
        var state = get('cmi.suspend_data');
        opened = readOpened(state);
        results = readResults(state);
        var given = parseFloat(get('cmi.student_data.mastery_score'));
        if (given >= 0 && given <= 100) mastery = given;
        interactions = parseInt(get('cmi.interactions._count'), 10) || 0;
        set('cmi.core.score.min', '0');
        set('cmi.core.score.max', '100');
        set('cmi.core.score.raw', String(score()));
        var location = get('cmi.core.lesson_location');
        if (course.pages.indexOf(location) >= 0) resume = location;
        commit();
      }
    }
    if (!api) {
      opened = readOpened('');
      results = readResults('');
    }

    // The classic look shows its pages in a frame of its own frameset; the modern look's
    // pages are whole documents in our frame.
    frame.addEventListener('load', function () {
      var inner = null;
      if (course.frame) {
        try {
          inner = frame.contentDocument.getElementsByName(course.frame)[0] || null;
        } catch (e) {
          inner = null;
        }
      }
      if (inner) {
        inner.addEventListener('load', function () {
          pageOpened(pageName(inner.contentWindow));
        });
        if (resume) {
          inner.contentWindow.location.replace(resume);
          resume = '';
        } else {
          pageOpened(pageName(inner.contentWindow));
        }
      } else {
        pageOpened(pageName(frame.contentWindow));
      }
    });
    frame.src = resume && !course.frame ? resume : course.start;
    if (!course.frame) resume = '';
  }

  // Hidden (another tab, the phone's home screen): what there is, is committed; the session
  // ends with the page itself.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && api && !finished) commit();
  });
  window.addEventListener('pagehide', finish);
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
