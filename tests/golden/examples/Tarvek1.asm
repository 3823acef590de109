program MyTarvek;

var
  i,s: integer;

function CompileTest(InpVar: integer): integer; stdcall;
begin
  asm
	pushad		{запоминаем регистры}
	xor	eax,eax
	mov	s,eax	{ 1:	:= (s, 0) }
	inc	eax
	mov	i,eax	{ 2:	:= (i, 1) }
@M3:
	mov	eax,InpVar
	inc	eax	{ 3:	+ (InpVar, 1) }
	cmp	i,eax	{ 4:	< (i, ^3) }
	setl	al
	and	eax,1
	jnz	@F4	{ 5:	if (^4, ^11) }
	jmp	@M11
@F4:
	mov	eax,s
	add	eax,i	{ 6:	+ (s, i) }
	mov	s,eax	{ 7:	:= (s, ^6) }
	mov	eax,i
	inc	eax	{ 8:	+ (i, 1) }
	mov	i,eax	{ 9:	:= (i, ^8) }
	jmp	@M3	{ 10:	jmp (1, ^3) }
@M11:
	mov	eax,s
	mov	Result,eax	{ 11:	:= (CompileTest, s) }
	nop		{ 12:	nop (0, 0) }
	popad		{восстанавливаем регистры}
  end;
end;

var InpVar: integer;

begin
  readln(InpVar);
  writeln(CompileTest(InpVar));
  readln;
end.
